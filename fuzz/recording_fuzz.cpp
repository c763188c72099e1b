// libFuzzer entry for the recording reader behind --replay. Any text must come back as a refusal
// with a reason that leaves the target alone, or as a recording that the writer's own lines
// (header, events, end) read back as the same run, and write out again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "app/Recording.h"

namespace {

std::string Text(const Recording& r) {
    std::string t = r.HeaderText();
    for (const Recording::Event& e : r.events) t += Recording::EventLine(e);
    return t + Recording::EndLine(r.endFrame);
}

// The preferences the header writes: keys it could not read back are left out.
std::map<std::string, int> Written(const std::map<std::string, int>& prefs) {
    std::map<std::string, int> kept;
    for (auto& [key, value] : prefs)
        if (!key.empty() && key.find_first_of("\r\n") == std::string::npos && key.front() != ' ')
            kept[key] = value;
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Recording out;
    out.scene = "untouched";
    std::string why;
    if (!Recording::Parse(text, out, why)) {
        if (why.empty() || out.scene != "untouched" || !out.events.empty()) std::abort();
        return 0;
    }
    const std::string written = Text(out);
    Recording again;
    if (!Recording::Parse(written, again, why) || Text(again) != written) std::abort();
    if (again.seed != out.seed || again.scene != out.scene || again.until != out.until ||
        again.memoryMb != out.memoryMb || again.width != out.width || again.height != out.height ||
        again.noAds != out.noAds || again.endFrame != out.endFrame || again.prefs != Written(out.prefs) ||
        again.events.size() != out.events.size())
        std::abort();
    for (std::size_t i = 0; i < out.events.size(); ++i)
        if (again.events[i].kind != out.events[i].kind || again.events[i].frame != out.events[i].frame)
            std::abort();
    return 0;
}

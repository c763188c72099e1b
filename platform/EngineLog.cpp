#include "platform/EngineLog.h"

#include <fmt/format.h>

#include <cstdio>

#include "platform/LogText.h"

namespace sw {

std::string EngineLog::Write(float time, const std::string& raw) {
    // One line per call, whatever the text holds (server texts reach the log too).
    std::string text = LogText::Safe(raw);
    if (lines_.size() < cap_) lines_.push_back(text);
    if (toStdout_) {
        std::fputs(fmt::format("{:.3f} {}\n", time, text).c_str(), stdout);
        if (flush_) std::fflush(stdout);
    }
    return text;
}

}  // namespace sw

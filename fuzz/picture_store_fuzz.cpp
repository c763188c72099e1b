// libFuzzer entry for reading back a stored picture. The first byte picks whether the checksum
// is put right (so most inputs get past it to the unpacking), the next two the size asked for;
// the rest is the file, written under the name the store looks for. A read must either fail
// and leave no picture, or give a picture within the asked size whose pixels fill it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/render/Raster.h"
#include "platform/sdl/PictureStore.h"

namespace {

constexpr std::uint64_t kContent = 0x0123456789abcdefull;
constexpr std::size_t kHeaderWords = 8;

// The store's checksum: 64-bit FNV-1a over the header's first six words and the packed words.
void FixChecksum(std::string& file) {
    if (file.size() < kHeaderWords * 4) return;
    auto word = [&](std::size_t i) {
        std::uint32_t v;
        std::memcpy(&v, file.data() + 4 * i, 4);
        return v;
    };
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint32_t v) { h = (h ^ v) * 1099511628211ull; };
    for (std::size_t i = 0; i < 6; ++i) mix(word(i));
    for (std::size_t i = kHeaderWords; 4 * i + 4 <= file.size(); ++i) mix(word(i));
    const std::uint32_t lo = std::uint32_t(h), hi = std::uint32_t(h >> 32);
    std::memcpy(file.data() + 24, &lo, 4);
    std::memcpy(file.data() + 28, &hi, 4);
}

const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/picture_store_fuzz.XXXXXX";
        if (!::mkdtemp(name)) std::abort();
        return std::string(name);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const bool fix = data[0] & 1;
    const int w = 1 + data[1] % 64, h = 1 + data[2] % 64;
    std::string file(reinterpret_cast<const char*>(data + 3), size - 3);
    if (fix) FixChecksum(file);

    static const sw::PictureStore store(Folder());
    char name[64];
    std::snprintf(name, sizeof name, "/%016llx-%dx%d.px", static_cast<unsigned long long>(kContent), w, h);
    const std::string path = Folder() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (!file.empty() && std::fwrite(file.data(), 1, file.size(), f) != file.size()) std::abort();
    std::fclose(f);

    sw::Raster out;
    out.Resize(2, 2);  // a failed read must not leave this behind
    bool opaque = false;
    const bool ok = store.Read(kContent, w, h, out, opaque);
    store.TakeNotes();
    ::unlink(path.c_str());
    if (!ok) {
        if (out.valid() || !out.pixels.empty()) std::abort();
        return 0;
    }
    if (out.width < 1 || out.height < 1 || out.width > w || out.height > h ||
        out.pixels.size() != std::size_t(out.width) * std::size_t(out.height))
        std::abort();
    return 0;
}

// libFuzzer entry for the picture decoder: any bytes must come back as a clean refusal or a
// picture that matches its header, never a crash, hang or runaway allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sw::Image out;
    std::string why;
    if (sw::DecodeImage(data, size, out, &why, 512, 512)) {
        if (out.width <= 0 || out.height <= 0 || out.width > 512 || out.height > 512 ||
            out.rgba.size() != static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4)
            std::abort();
    } else if (!out.rgba.empty() || why.empty()) {
        std::abort();
    }
    return 0;
}

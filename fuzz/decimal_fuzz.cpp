// libFuzzer entry for reading the ads-status text as a number: any text must come back as a
// clean refusal that leaves the value alone, or a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ads/cpManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    float v = 12345.0f;
    if (cpManager::ReadDecimal(text, v)) {
        if (!std::isfinite(v)) std::abort();
    } else if (v != 12345.0f) {
        std::abort();
    }
    return 0;
}

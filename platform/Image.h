#pragma once
#include <cstdint>
#include <vector>

namespace sw {

// A decoded picture: RGBA8, rows top to bottom, no padding between rows.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    bool valid() const { return width > 0 && height > 0; }
};

}  // namespace sw

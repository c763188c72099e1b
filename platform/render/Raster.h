#pragma once
#include <cstdint>
#include <vector>

namespace sw {

// A picture in the compositor's own format: premultiplied 0xAARRGGBB, rows top to bottom.
struct Raster {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    bool valid() const { return width > 0 && height > 0; }
    void Resize(int w, int h, std::uint32_t fill = 0) {
        width = w;
        height = h;
        pixels.assign(std::size_t(w) * std::size_t(h), fill);
    }
    std::uint32_t* row(int y) { return pixels.data() + std::size_t(y) * std::size_t(width); }
    const std::uint32_t* row(int y) const { return pixels.data() + std::size_t(y) * std::size_t(width); }
    std::size_t bytes() const { return pixels.size() * sizeof(std::uint32_t); }
};

// Straight RGBA bytes (r, g, b, a order) to the premultiplied format.
inline std::uint32_t Premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto m = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (std::uint32_t(a) << 24) | (m(r) << 16) | (m(g) << 8) | m(b);
}

}  // namespace sw

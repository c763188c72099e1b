#pragma once
#include <cstdint>
#include <string>

namespace sw::test {

// Builds a valid RGBA8 PNG of one colour (0xRRGGBBAA), stored without compression, so tests
// can serve and decode real pictures without files. Bytes are held in a std::string.
std::string MakePng(int width, int height, std::uint32_t rgba);

// A paletted 1-bit PNG: the left half of every row `leftRgb` (0xRRGGBB), the right half
// `rightRgb`; small enough to serve even at 2048x2048 (about 520 KB).
std::string MakeHalvesPng(int width, int height, std::uint32_t leftRgb, std::uint32_t rightRgb);

// Rewrites the IHDR width and height of a PNG from MakePng; with fixCrc the chunk CRC is
// recomputed so only the size check can refuse it.
std::string ForgePngSize(std::string png, std::uint32_t width, std::uint32_t height, bool fixCrc);

// A small baseline JPEG (8x4, solid dark red), as a real encoder wrote it.
std::string SmallJpeg();

}  // namespace sw::test

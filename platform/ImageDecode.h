#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Image.h"

namespace sw {

// Decodes a PNG or JPEG held in memory into RGBA8.
// The header (PNG IHDR, JPEG SOFn) is read first and anything over maxW x maxH is refused
// before the decoder sees it, so a forged header cannot make us allocate gigabytes.
// Returns false (and a short reason in *why) for anything that is not a complete, sane
// PNG or JPEG; out is left empty then. Safe to call from any thread.
// With fitW and fitH (> 0), a larger picture comes out reduced, the same shape, to fit within
// them (the size it will be drawn at); only the decoder's own full-size copy ever exists.
bool DecodeImage(const std::uint8_t* data, std::size_t size, Image& out, std::string* why = nullptr,
                 int maxW = 2048, int maxH = 2048, int fitW = 0, int fitH = 0);

}  // namespace sw

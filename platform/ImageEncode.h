#pragma once
#include <string>

#include "platform/Image.h"

namespace sw {

// Writes an RGBA picture as a PNG without its alpha (screens are opaque). False on failure.
bool SavePng(const Image& img, const std::string& path);

// The picture shrunk to `width` pixels wide (height in proportion), each new pixel the
// average of the old ones it covers; a picture no wider than that comes back as it is.
Image ShrunkTo(const Image& img, int width);

}  // namespace sw

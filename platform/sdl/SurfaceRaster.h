#pragma once
// Conversions between SDL surfaces and the compositor's pictures (private to the SDL backend).
#include <SDL.h>

#include "platform/Image.h"
#include "platform/render/Raster.h"

namespace sw {

// Copies the top-left w x h of a surface (any format) into a premultiplied raster.
bool SurfaceToRaster(SDL_Surface* s, Raster& out, int w, int h);
// Straight RGBA bytes (a decoded picture) into a premultiplied raster.
void ImageToRaster(const Image& img, Raster& out);
// The opaque frame as straight RGBA bytes.
void RasterToImage(const Raster& r, Image& out);

}  // namespace sw

#pragma once
// Rasterising an SVG document at a size, shared by the sprite cache and the worker that
// prepares the next scene's art, so both make the same picture for the same request.
#include <cstdint>
#include <string>

#include "platform/Math.h"
#include "platform/render/Raster.h"

namespace sw {

class PictureStore;

constexpr int kMaxSvgSide = 4096;

// Pixel size of a sprite of `size` world units drawn at `pxPerUnit`, kept under kMaxSvgSide.
void SvgPictureSize(Vec2 size, float pxPerUnit, int& w, int& h);
// The document drawn into w x h; false when the reader rejects it.
bool RasteriseSvg(const std::string& data, int w, int h, Raster& out);
// The picture of a document at w x h: read back from `store` (may be null), or rasterised and
// kept there; false when the reader rejects the document. `rasterised` says which it was.
bool StoredOrRasterised(const PictureStore* store, std::uint64_t hash, const std::string& data, int w, int h,
                        Raster& out, bool& opaque, bool& rasterised);
// Every pixel fully covered.
bool RasterOpaque(const Raster& r);
// Identifies a document's content (64-bit FNV-1a).
std::uint64_t ContentHash(const std::string& data);

}  // namespace sw

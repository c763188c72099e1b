/*
 * Turns SVG text into premultiplied pixels at a given size, trying the picture store first when
 * there is one, and computes the content hash that names pictures there.
 */
#include "platform/sdl/SvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/PictureStore.h"
#include "platform/sdl/SurfaceRaster.h"

namespace sw {

void SvgPictureSize(Vec2 size, float pxPerUnit, int& w, int& h) {
    // The longer side sets the limit: 2 x 1 units at 3000 pixels per unit drop to 2048, giving
    // 4096 x 2048.
    pxPerUnit = std::min(pxPerUnit, float(kMaxSvgSide) / std::max(size.x, size.y));
    w = std::max(1, int(std::lround(size.x * pxPerUnit)));
    h = std::max(1, int(std::lround(size.y * pxPerUnit)));
}

bool StoredOrRasterised(const PictureStore* store, std::uint64_t hash, const std::string& data, int w, int h,
                        Raster& out, bool& opaque, bool& rasterised) {
    rasterised = false;
    if (store && store->Read(hash, w, h, out, opaque)) return true;
    if (!RasteriseSvg(data, w, h, out)) return false;
    rasterised = true;
    opaque = RasterOpaque(out);
    if (store) store->Write(hash, w, h, out, opaque);
    return true;
}

bool RasteriseSvg(const std::string& data, int w, int h, Raster& out) {
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
    if (!rw) return false;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    // The SVG loader leaves the stream open, so it is closed here whether or not a surface came
    // back.
    SDL_RWclose(rw);
    if (!s) return false;
    // The reader rounds up; the extra row or column is margin.
    bool ok = SurfaceToRaster(s, out, std::min(w, s->w), std::min(h, s->h));
    SDL_FreeSurface(s);
    return ok;
}

bool RasterOpaque(const Raster& r) {
    return std::all_of(r.pixels.begin(), r.pixels.end(), [](std::uint32_t p) { return (p >> 24) == 255; });
}

std::uint64_t ContentHash(const std::string& data) {
    std::uint64_t h = 1469598103934665603ull;
    // Bytes are taken as unsigned, so the result does not depend on the signedness of char.
    for (unsigned char c : data) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace sw

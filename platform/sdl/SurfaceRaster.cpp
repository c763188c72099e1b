/*
 * Moves pixels between SDL surfaces, decoded RGBA images and premultiplied 32-bit rasters. Both
 * ways into a raster store a fully transparent pixel as 0, whatever colour its bytes held; the way
 * out ignores alpha and writes 255.
 */
#include "platform/sdl/SurfaceRaster.h"

#include <algorithm>
#include <cstddef>

namespace sw {

bool SurfaceToRaster(SDL_Surface* s, Raster& out, int w, int h) {
    // A surface already in this format is read directly; otherwise a converted copy is used and
    // freed below, and s stays the caller's.
    SDL_Surface* c = s->format->format == SDL_PIXELFORMAT_ABGR8888
                         ? s
                         : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!c) return false;
    w = std::min(w, c->w);
    h = std::min(h, c->h);
    out.Resize(w, h);
    SDL_LockSurface(c);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond four bytes per pixel.
        const Uint8* p = static_cast<const Uint8*>(c->pixels) + std::ptrdiff_t(y) * c->pitch;
        std::uint32_t* d = out.row(y);
        for (int x = 0; x < w; ++x, p += 4) d[x] = p[3] ? Premultiply(p[0], p[1], p[2], p[3]) : 0;
    }
    SDL_UnlockSurface(c);
    if (c != s) SDL_FreeSurface(c);
    return true;
}

void ImageToRaster(const Image& img, Raster& out) {
    out.Resize(img.width, img.height);
    const std::uint8_t* p = img.rgba.data();
    for (std::size_t i = 0; i < out.pixels.size(); ++i, p += 4)
        out.pixels[i] = p[3] ? Premultiply(p[0], p[1], p[2], p[3]) : 0;
}

void RasterToImage(const Raster& r, Image& out) {
    out.width = r.width;
    out.height = r.height;
    out.rgba.resize(r.pixels.size() * 4);
    std::uint8_t* d = out.rgba.data();
    // Red is in bits 16 to 23, so 0xFFFF8040 becomes 255, 128, 64, 255.
    for (std::uint32_t p : r.pixels) {
        *d++ = std::uint8_t(p >> 16);
        *d++ = std::uint8_t(p >> 8);
        *d++ = std::uint8_t(p);
        *d++ = 255;
    }
}

}  // namespace sw

/*
 * Writes pictures held in memory to PNG files and makes reduced copies of them; the two functions
 * share no state, and neither changes its input.
 */
#include "platform/ImageEncode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace sw {

bool SavePng(const Image& img, const std::string& path) {
    if (!img.valid()) return false;
    // The surface borrows the picture's pixels instead of copying them, so img must outlive it;
    // freeing it leaves them alone.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.rgba.data()), img.width, img.height,
                                           32, img.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    // Alpha is dropped, not blended, so a clear pixel shows its stored colour.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (!rgb) return false;
    const bool ok = IMG_SavePNG(rgb, path.c_str()) == 0;
    SDL_FreeSurface(rgb);
    return ok;
}

Image ShrunkTo(const Image& img, int width) {
    if (!img.valid() || width <= 0 || width >= img.width) return img;
    Image out;
    out.width = width;
    // Rounded to nearest: 1280x720 at width 300 gives 168.75, so 169 rows.
    out.height = std::max(1, int(double(img.height) * width / img.width + 0.5));
    out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    // Area average: every destination pixel sums the source pixels whose centres fall in it.
    for (int y = 0; y < out.height; ++y) {
        const int y0 = y * img.height / out.height, y1 = std::max(y0 + 1, (y + 1) * img.height / out.height);
        for (int x = 0; x < out.width; ++x) {
            // Neighbouring spans meet without overlap: 5 columns into 2 gives 0-1 and 2-4.
            const int x0 = x * img.width / out.width, x1 = std::max(x0 + 1, (x + 1) * img.width / out.width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += img.rgba[(std::size_t(sy) * std::size_t(img.width) + std::size_t(sx)) * 4 +
                                           std::size_t(c)];
            const unsigned n = unsigned((y1 - y0) * (x1 - x0));
            // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 3.
            for (int c = 0; c < 4; ++c)
                out.rgba[(std::size_t(y) * std::size_t(out.width) + std::size_t(x)) * 4 + std::size_t(c)] =
                    std::uint8_t((sum[c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace sw

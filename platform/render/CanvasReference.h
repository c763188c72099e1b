#pragma once
// Canvas drawing through a chosen set of routines: the plain C++ ones every CPU without SSE2
// runs, or the one-pixel-at-a-time ones the vector routines replaced. Tests hold the vector
// routines to the plain ones pixel for pixel; benchmarks time them against each other.
#include <cstdint>

#include "platform/render/Canvas.h"

namespace sw {

enum class CanvasRoutines : std::uint8_t {
    Vector,    // what the game draws with: several pixels at a time where the CPU can
    PerPixel,  // one pixel at a time, with SSE2 helpers where there are some
    Plain,     // plain C++ only
};

class CanvasReference {
public:
    static void DrawImage(Canvas& c, CanvasRoutines r, const Raster& img, const SourceRect& src,
                          const Affine2& m, Tint tint, bool softEdges) {
        const CanvasRoutines was = c.routines_;
        c.routines_ = r;
        c.DrawImage(img, src, m, tint, softEdges);
        c.routines_ = was;
    }
    static void Blit(Canvas& c, CanvasRoutines r, const Raster& img, PixelRect src, int dx, int dy,
                     Tint tint) {
        const CanvasRoutines was = c.routines_;
        c.routines_ = r;
        c.Blit(img, src, dx, dy, tint);
        c.routines_ = was;
    }
};

}  // namespace sw

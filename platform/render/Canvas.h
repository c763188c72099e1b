#pragma once
// The software compositor every frame is drawn with: opaque destination pixels, premultiplied
// sources, bilinear sampling for turned or scaled pictures and an exact fast path for pictures
// drawn at their own size. Pure C++, so headless screenshots and tests see the same pixels
// as the window.
#include <cstdint>

#include "platform/render/Raster.h"

namespace sw {

enum class CanvasRoutines : std::uint8_t;  // CanvasReference.h

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Maps source texel coordinates (u, v) to destination pixels: p = origin + u * du + v * dv.
struct Affine2 {
    float ox = 0, oy = 0;
    float ux = 1, uy = 0;  // destination step per texel along u
    float vx = 0, vy = 1;  // destination step per texel along v
};

// The part of a source picture to draw, in texels (may be fractional).
struct SourceRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Premultiplied multiplier per channel, 0..256 (256 = unchanged).
struct Tint {
    int r = 256, g = 256, b = 256, a = 256;
    bool identity() const { return r == 256 && g == 256 && b == 256 && a == 256; }
    static Tint FromColor(float r, float g, float b, float a);
};

class Canvas {
public:
    void Resize(int w, int h);
    int width() const { return target_.width; }
    int height() const { return target_.height; }
    const Raster& target() const { return target_; }
    Raster& target() { return target_; }

    void Clear(std::uint32_t argb);
    void SetClip(PixelRect r);
    PixelRect clip() const { return clip_; }
    // Drawing goes only into these rectangles (disjoint, at most kMaxDamage) inside the clip,
    // and what lands there is exactly what drawing with the clip alone puts there.
    static constexpr int kMaxDamage = 48;
    void SetDamage(const PixelRect* rects, int n);
    void ClearDamage() { damageCount_ = 0; }
    // Whether drawing into `r` can change anything (it meets a damaged part, or none is set).
    bool Touches(PixelRect r) const;

    // Draws `src` of `img` through `m`. With `softEdges` the picture's border fades over one
    // texel (smooth outlines); without, it is cut exactly (clips, fills, tiles).
    void DrawImage(const Raster& img, const SourceRect& src, const Affine2& m, Tint tint, bool softEdges);
    // Draws img's integer rectangle `src` with its top-left at (dx, dy), one texel per pixel.
    void Blit(const Raster& img, PixelRect src, int dx, int dy, Tint tint);
    void FillRect(PixelRect r, std::uint32_t premultiplied);
    // True when DrawImage would copy `src` texel for texel (no resampling).
    static bool TexelForTexel(const SourceRect& src, const Affine2& m);

private:
    friend class CanvasReference;
    void DrawTransformed(const Raster& img, const SourceRect& src, const Affine2& m, Tint tint,
                         bool softEdges);
    void BlitClipped(const Raster& img, PixelRect src, int dx, int dy, Tint tint);
    void FillClipped(PixelRect r, std::uint32_t premultiplied);
    Raster target_;
    PixelRect clip_;
    PixelRect damage_[kMaxDamage];
    int damageCount_ = 0;
    CanvasRoutines routines_{};  // the vector ones unless CanvasReference says otherwise
};

}  // namespace sw

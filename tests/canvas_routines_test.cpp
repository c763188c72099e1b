// The compositor's vector routines give exactly the pixels of its plain C++ ones (what CPUs
// without SSE2 draw with) and of the one-pixel-at-a-time ones they replaced: turned and scaled
// pictures, copies texel for texel, tinted or not, soft or hard edges, clipped and damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Canvas.h"
#include "platform/render/CanvasReference.h"

namespace {

using sw::CanvasRoutines;

// Sprite-like art: clear corners, a flat body with a dark outline that fades out, a gradient
// and a noisy patch, all premultiplied.
sw::Raster Art(int w, int h) {
    sw::Raster r;
    r.Resize(w, h);
    // The fixed seed gives the same noise on every run, so a reported pixel can be found again.
    std::mt19937 rng(7);
    const float cx = float(w) * 0.5f, cy = float(h) * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance is measured from pixel centres and scaled so that 1 is the edge of the
            // ellipse that fills the picture. At width 41, x = 20 gives 0 and x = 0 gives about
            // -0.98.
            float dx = (float(x) + 0.5f - cx) / cx, dy = (float(y) + 0.5f - cy) / cy;
            float d = std::sqrt(dx * dx + dy * dy);
            std::uint8_t cr = 90, cg = 200, cb = 60, a = 255;
            // The bands are tested from the outside in, so each branch relies on the ones before
            // it. In the fading rim alpha falls from 255 at 0.93 to 0 at 1, about 127 at 0.965;
            // testing d > 1 first keeps that value from going negative.
            if (d > 1.0f)
                a = 0;
            else if (d > 0.93f)
                cr = 43, cg = 36, cb = 64, a = std::uint8_t(255 * (1.0f - d) / 0.07f);
            else if (d > 0.8f)
                cr = 43, cg = 36, cb = 64;
            else if (y < h / 3)
                cg = std::uint8_t(120 + 100 * x / w);
            else if (x > w / 2 && y > h / 2)
                cr = std::uint8_t(rng()), a = std::uint8_t(128 + rng() % 128);
            r.row(y)[x] = sw::Premultiply(cr, cg, cb, a);
        }
    return r;
}

// An opaque backdrop that differs from pixel to pixel, so blending shows.
void Backdrop(sw::Canvas& c) {
    // Writes the pixels directly, without going through a draw call. Pixel (10, 4) gets 30, 20 and
    // 10 ^ 4 = 14 under full alpha, that is 0xFF1E140E.
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            c.target().row(y)[x] = 0xFF000000u | std::uint32_t(x * 3 % 256) << 16 |
                                   std::uint32_t(y * 5 % 256) << 8 | std::uint32_t((x ^ y) & 255);
}

// A turn by `deg` and a scale of `s` about the picture's centre, placed at (px, py).
sw::Affine2 Turned(float deg, float sx, float sy, float px, float py, const sw::SourceRect& src) {
    float r = deg * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
    sw::Affine2 m;
    // (ux, uy) is where one step along the source's x goes on the canvas, and (vx, vy) one step
    // along its y. A negative scale flips that axis, which is how the mirrored cases are made.
    m.ux = cs * sx, m.uy = sn * sx, m.vx = -sn * sy, m.vy = cs * sy;
    float cu = (src.x0 + src.x1) * 0.5f, cv = (src.y0 + src.y1) * 0.5f;
    // The offset is what remains after the source's centre has been turned and scaled, so that the
    // centre lands on (px, py). For the whole 41 x 33 picture turned by 90 degrees at scale 1 and
    // placed at (50, 42), the centre (20.5, 16.5) gives an offset of (66.5, 21.5).
    m.ox = px - (cu * m.ux + cv * m.vx), m.oy = py - (cu * m.uy + cv * m.vy);
    return m;
}

struct Case {
    std::string name;
    sw::SourceRect src;
    float deg, sx, sy;
    sw::Tint tint;
    bool soft;
    sw::PixelRect clip;                 // {0,0,0,0}: the whole canvas
    std::vector<sw::PixelRect> damage;  // none: no damage set
};

constexpr int kW = 100, kH = 84;
const sw::Raster kArt = Art(41, 33);

// Every drawing starts from a canvas made here, so two results can differ only through the routine
// used. Of the case, only the clip and the damage are read; the rest is for the draw call.
sw::Canvas Prepared(const Case& c) {
    sw::Canvas canvas;
    canvas.Resize(kW, kH);
    Backdrop(canvas);
    if (c.clip.w > 0) canvas.SetClip(c.clip);
    if (!c.damage.empty()) canvas.SetDamage(c.damage.data(), int(c.damage.size()));
    return canvas;
}

// The first pixel where two canvases differ, or "".
std::string Difference(const sw::Canvas& a, const sw::Canvas& b) {
    // The whole canvas is compared, not just the clip or the damaged parts, so a routine that
    // writes outside them is caught as well.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (a.target().row(y)[x] != b.target().row(y)[x]) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "(%d, %d): %08x against %08x", x, y, a.target().row(y)[x],
                              b.target().row(y)[x]);
                return buf;
            }
    return "";
}

const sw::Tint kPlain{};
// The tints cover the separate ways to change a pixel: kHalf only fades, kDimmed only darkens and
// stays opaque, kReddish does both with unequal channels, so mixed-up channels would show.
const sw::Tint kHalf = sw::Tint::FromColor(1, 1, 1, 0.5f);
const sw::Tint kReddish = sw::Tint::FromColor(1, 0.4f, 0.3f, 0.85f);
const sw::Tint kDimmed = sw::Tint::FromColor(0.58f, 0.58f, 0.58f, 1);
// Must keep the size kArt is made with; the source that reaches past the picture is a case of its
// own.
const sw::SourceRect kWhole{0, 0, 41, 33};

// Each entry is drawn at three places, so even one without a clip gets cut by the canvas: around
// (6.5, 79.25) most of these pictures cross the left and bottom edges.
const std::vector<Case> kCases = {
    {"ingredient tilted and grown", kWhole, 4, 1.07f, 1.07f, kPlain, true, {}, {}},
    {"tilted the other way", kWhole, -7, 1.07f, 1.07f, kPlain, true, {}, {}},
    {"only grown", kWhole, 0, 1.07f, 1.07f, kPlain, true, {}, {}},
    {"shrunk", kWhole, 0, 0.6f, 0.7f, kPlain, true, {}, {}},
    {"blown up", kWhole, 10, 2.3f, 2.3f, kPlain, true, {}, {}},
    {"fan blade half way round", kWhole, 135, 1.2f, 1.2f, kPlain, true, {}, {}},
    {"quarter turn", kWhole, 90, 1.0f, 1.0f, kPlain, true, {}, {}},
    {"mirrored", kWhole, 3, -1.1f, 1.1f, kPlain, true, {}, {}},
    {"upside down and squeezed", kWhole, 180, 1.3f, -0.8f, kPlain, true, {}, {}},
    {"particle fading", kWhole, 33, 0.9f, 0.9f, kHalf, true, {}, {}},
    {"particle coloured", kWhole, 200, 1.4f, 1.4f, kReddish, true, {}, {}},
    {"button not interactable", kWhole, 2, 1.05f, 1.05f, kDimmed, true, {}, {}},
    {"hard edges", kWhole, 12, 1.15f, 1.15f, kPlain, false, {}, {}},
    {"hard edges tinted", kWhole, -20, 0.8f, 1.2f, kReddish, false, {}, {}},
    {"fractional source", {3.4f, 2.6f, 37.2f, 30.5f}, 6, 1.07f, 1.07f, kPlain, true, {}, {}},
    {"fractional source, hard", {0.5f, 5.25f, 20.75f, 33}, -3, 1.5f, 1.5f, kHalf, false, {}, {}},
    {"source past the picture", {-4, -3, 46, 40}, 8, 1.1f, 1.1f, kPlain, true, {}, {}},
    {"a texel wide strip", {20, 0, 21, 33}, 5, 3.0f, 1.1f, kPlain, true, {}, {}},
    {"clipped", kWhole, 5, 1.07f, 1.07f, kPlain, true, {31, 17, 29, 23}, {}},
    {"clipped at the canvas edge", kWhole, -9, 1.6f, 1.6f, kReddish, true, {}, {}},
    {"damaged parts",
     kWhole,
     4,
     1.07f,
     1.07f,
     kPlain,
     true,
     {},
     {{30, 20, 13, 9}, {45, 34, 30, 5}, {0, 60, 100, 3}}},
    {"damaged and clipped",
     kWhole,
     -15,
     1.2f,
     1.2f,
     kHalf,
     false,
     {25, 10, 50, 60},
     {{20, 30, 41, 31}, {60, 5, 3, 70}}},
    {"own size (copied)", kWhole, 0, 1, 1, kPlain, true, {}, {}},
    {"own size tinted (copied)", kWhole, 0, 1, 1, kReddish, true, {}, {}},
    {"own size damaged (copied)", kWhole, 0, 1, 1, kHalf, true, {}, {{40, 30, 7, 40}}},
};

TEST(CanvasRoutines, VectorAndOneAtATimeGiveThePlainPixels) {
    for (const Case& c : kCases) {
        // At whole and at fractional places, and partly off the canvas.
        for (auto [px, py] : {std::pair{50.0f, 42.0f}, {47.3f, 40.8f}, {6.5f, 79.25f}}) {
            sw::Affine2 m = Turned(c.deg, c.sx, c.sy, px, py, c.src);
            sw::Canvas plain = Prepared(c);
            sw::CanvasReference::DrawImage(plain, CanvasRoutines::Plain, kArt, c.src, m, c.tint, c.soft);
            for (auto r : {CanvasRoutines::Vector, CanvasRoutines::PerPixel}) {
                // A fresh canvas for each routine is needed because drawing blends over what is
                // there; a second picture on the same canvas would differ even if the routines
                // agreed.
                sw::Canvas other = Prepared(c);
                sw::CanvasReference::DrawImage(other, r, kArt, c.src, m, c.tint, c.soft);
                EXPECT_EQ(Difference(plain, other), "")
                    << c.name << " at " << px << ", " << py
                    << (r == CanvasRoutines::Vector ? " (vector)" : " (per pixel)");
            }
            // Guards against canvases that agree because nothing was drawn. It is asked only at
            // the middle place, since elsewhere an empty result can be right: the "clipped" case
            // at (6.5, 79.25) lies wholly below its clip, which ends at y = 40.
            if (px == 50.0f) EXPECT_NE(Difference(plain, Prepared(c)), "") << c.name << ": drew nothing";
        }
    }
}

TEST(CanvasRoutines, RandomPlacementsGiveThePlainPixels) {
    std::mt19937 rng(11);
    // Centres from -10 to 110 on a 100 x 84 canvas put some pictures partly or wholly outside it.
    std::uniform_real_distribution<float> deg(-180, 180), scale(0.5f, 2.5f), place(-10, 110), cut(0, 12);
    std::uniform_int_distribution<int> tint(0, 3);
    const sw::Tint tints[] = {kPlain, kHalf, kReddish, kDimmed};
    for (int n = 0; n < 300; ++n) {
        // The cuts keep the source rectangle the right way round: x0 lies between -2 and 10 and x1
        // between 31 and 43, y1 between 23 and 35. Some therefore reach past the 41 x 33 picture.
        // The braces also fix the order in which the numbers are drawn.
        Case c{"random",   {cut(rng) - 2, cut(rng) - 2, 41 - cut(rng) + 2, 33 - cut(rng) + 2},
               deg(rng),   scale(rng),
               scale(rng), tints[tint(rng)],
               n % 2 == 0, {},
               {}};
        // Softness follows n % 2 and damage n % 3, so damage meets both kinds of edge: n = 0 is
        // soft and damaged, n = 3 hard and damaged.
        if (n % 3 == 0)
            c.damage = {{int(cut(rng) * 4), int(cut(rng) * 4), 30, 20}, {60, int(cut(rng) * 6), 20, 11}};
        sw::Affine2 m = Turned(c.deg, c.sx, c.sy, place(rng), place(rng), c.src);
        sw::Canvas plain = Prepared(c), vector = Prepared(c);
        sw::CanvasReference::DrawImage(plain, CanvasRoutines::Plain, kArt, c.src, m, c.tint, c.soft);
        sw::CanvasReference::DrawImage(vector, CanvasRoutines::Vector, kArt, c.src, m, c.tint, c.soft);
        // Stops at the first mismatch; the message carries the angle and the scale, which are
        // otherwise known only to the generator.
        ASSERT_EQ(Difference(plain, vector), "") << "placement " << n << ": " << c.deg << " degrees, scale "
                                                 << c.sx << " x " << c.sy << (c.soft ? ", soft" : ", hard");
    }
}

TEST(CanvasRoutines, CopiesGiveThePlainPixels) {
    // Rows of every length round the routines' block sizes, from every place in the picture,
    // tinted or not, cut by the canvas's edges and by damage.
    struct Copy {
        sw::PixelRect src;
        // Whole pixels, unlike the placements above: a copy neither scales nor turns.
        int dx, dy;
        std::vector<sw::PixelRect> damage;
    };
    // Widths 15, 16 and 17 sit on both sides of a multiple of 16, and 3 is shorter than a block of
    // four. The copies to (-7, -5) and (80, 70) overhang opposite corners, the latter reaching x =
    // 121 on a canvas 100 wide.
    const std::vector<Copy> copies = {
        {{0, 0, 41, 33}, 10, 10, {}},   {{0, 0, 41, 33}, -7, -5, {}},
        {{0, 0, 41, 33}, 80, 70, {}},   {{3, 4, 17, 9}, 20, 20, {}},
        {{5, 0, 16, 33}, 1, 2, {}},     {{12, 10, 15, 8}, 30, 40, {}},
        {{-3, -2, 50, 40}, 25, 25, {}}, {{0, 16, 41, 1}, 0, 0, {}},
        {{20, 0, 3, 33}, 60, 5, {}},    {{0, 0, 41, 33}, 10, 10, {{15, 12, 9, 30}, {30, 5, 40, 7}}},
    };
    const sw::Tint tints[] = {kPlain, kHalf, kReddish, kDimmed};
    for (const Copy& k : copies)
        for (const sw::Tint& t : tints) {
            // Only the damage matters to Prepared here; the empty source, the angle and the scales
            // just fill the struct, and the copy's own rectangle goes straight to Blit.
            Case c{"copy", {}, 0, 1, 1, t, true, {}, k.damage};
            sw::Canvas plain = Prepared(c);
            sw::CanvasReference::Blit(plain, CanvasRoutines::Plain, kArt, k.src, k.dx, k.dy, t);
            for (auto r : {CanvasRoutines::Vector, CanvasRoutines::PerPixel}) {
                sw::Canvas other = Prepared(c);
                sw::CanvasReference::Blit(other, r, kArt, k.src, k.dx, k.dy, t);
                EXPECT_EQ(Difference(plain, other), "")
                    << "copy of " << k.src.x << "," << k.src.y << " " << k.src.w << "x" << k.src.h << " to "
                    << k.dx << "," << k.dy << " tint " << t.r << "/" << t.a;
            }
        }
}

}  // namespace

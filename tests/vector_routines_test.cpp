// The vector routines (SSE2 on x86-64, the same code through NEON on ARM) give the plain C++
// routines' pixels where the vector code is most likely to slip: rows whose length is not a
// multiple of the block size, rows cut by the clip or the canvas's edge, pictures wholly clear
// or wholly opaque, and meshes whose faces are only a few samples wide.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/components/Mesh.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasReference.h"
#include "platform/render/MeshPainter.h"
#include "platform/render/MeshPainterReference.h"

namespace {

using sw::CanvasRoutines;

// Canvas sizes that are not multiples of four or sixteen pixels.
constexpr int kW = 83, kH = 37;

// Each pixel is opaque and its colour depends on its place: at (10, 3) it is 0xFF46211E, from 70,
// 33 and 30. A vector routine that writes one pixel too far, or blends with a neighbour's colour,
// therefore shows up in Difference.
void Backdrop(sw::Canvas& c) {
    c.Resize(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            c.target().row(y)[x] = 0xFF000000u | std::uint32_t(x * 7 % 256) << 16 |
                                   std::uint32_t(y * 11 % 256) << 8 | std::uint32_t((x * y) & 255);
}

// Scans row by row and reports the first pixel that differs, or returns an empty string when none
// does, so a failed comparison with "" prints the place and both values. The loops use a's size,
// so b must be at least as large; the tests give both canvases the same size through Backdrop.
std::string Difference(const sw::Canvas& a, const sw::Canvas& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.target().row(y)[x] != b.target().row(y)[x]) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "(%d, %d): %08x against %08x", x, y, a.target().row(y)[x],
                              b.target().row(y)[x]);
                return buf;
            }
    return "";
}

// A picture of one kind of texel, or a kind that changes along the row.
enum class Fill { Clear, Opaque, Half, Mixed };

// Builds the source picture with premultiplied texels, so the colour must go through Premultiply
// together with its alpha, and a clear texel is plain zero.
sw::Raster Picture(Fill f, int w, int h) {
    sw::Raster r;
    r.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = 0;
            switch (f) {
                case Fill::Clear:
                    p = 0;
                    break;
                case Fill::Opaque:
                    // At the 41 by 9 texels used here the first channel ends at 240 and the second
                    // goes down to 176, so neither cast wraps and the colours form smooth ramps.
                    p = sw::Premultiply(std::uint8_t(40 + x * 5), std::uint8_t(200 - y * 3), 90, 255);
                    break;
                case Fill::Half:
                    p = sw::Premultiply(250, std::uint8_t(x * 9), 30, 128);
                    break;
                case Fill::Mixed: {
                    // Runs of clear, opaque and see-through texels whose lengths miss every block size.
                    const int k = (x + 3 * y) % 23;
                    // k runs from 0 to 22: five clear texels, then eight opaque ones, then ten
                    // whose alpha is 17 * k cut to a byte. That gives 221, 238 and 255 for k = 13
                    // to 15, then wraps to 16 at k = 16 and reaches 118 at k = 22. The 3 * y term
                    // shifts the runs by three texels on each row.
                    const std::uint8_t a = k < 5 ? 0 : k < 13 ? 255 : std::uint8_t(17 * k);
                    p = sw::Premultiply(std::uint8_t(x * 13), 120, std::uint8_t(y * 17), a);
                    break;
                }
            }
            r.row(y)[x] = p;
        }
    return r;
}

// Draws the leftmost w columns of the picture with both routines and compares the whole canvases,
// so a stray write outside the copied area fails too. At dx = 50 widths above 33 pass the right
// edge at 83, and the small clip, which ends at column 34, leaves nothing to draw.
TEST(VectorRoutines, CopiesOfEveryRowLengthGiveThePlainPixels) {
    const sw::Tint tints[] = {sw::Tint{}, sw::Tint::FromColor(1, 0.5f, 0.25f, 0.7f)};
    const sw::PixelRect clips[] = {{0, 0, kW, kH}, {5, 3, 29, 17}};
    for (Fill f : {Fill::Clear, Fill::Opaque, Fill::Half, Fill::Mixed}) {
        const sw::Raster pic = Picture(f, 41, 9);
        for (int w = 1; w <= 41; ++w)
            for (int dx : {-3, 0, 1, 2, 3, 50}) {  // every offset into a block, and past the edge
                for (const sw::Tint& tint : tints)
                    for (const sw::PixelRect& clip : clips) {
                        // Fresh canvases for each combination, because blending over an earlier
                        // result would carry one case's pixels into the next.
                        sw::Canvas plain, vector;
                        Backdrop(plain);
                        Backdrop(vector);
                        plain.SetClip(clip);
                        vector.SetClip(clip);
                        sw::CanvasReference::Blit(plain, CanvasRoutines::Plain, pic, {0, 0, w, 9}, dx, 2,
                                                  tint);
                        sw::CanvasReference::Blit(vector, CanvasRoutines::Vector, pic, {0, 0, w, 9}, dx, 2,
                                                  tint);
                        // ASSERT ends the test at the first mismatch; the nested loops make
                        // thousands of combinations, and one broken block would otherwise flood
                        // the log.
                        ASSERT_EQ(Difference(plain, vector), "")
                            << "fill " << int(f) << ", width " << w << " at " << dx << ", tint " << tint.a
                            << ", clip " << clip.w << "x" << clip.h;
                    }
            }
    }
}

TEST(VectorRoutines, TurnedPicturesOfEveryWidthGiveThePlainPixels) {
    for (Fill f : {Fill::Clear, Fill::Opaque, Fill::Half, Fill::Mixed}) {
        const sw::Raster pic = Picture(f, 41, 9);
        for (int w = 1; w <= 41; w += 2)
            for (float deg : {0.0f, 3.0f, -30.0f}) {
                const float r = deg * 3.14159265f / 180.0f;
                sw::Affine2 m;
                // The picture is stretched by 1.3 along its rows and 1.1 across them, so even at 0
                // degrees texels and pixels do not line up one to one.
                m.ux = 1.3f * std::cos(r), m.uy = 1.3f * std::sin(r);
                m.vx = -1.1f * std::sin(r), m.vy = 1.1f * std::cos(r);
                // Puts the middle of the top edge at x = 60. Unturned and 41 texels wide, the
                // picture spans about 33.4 to 86.7, past the canvas's 83 columns.
                m.ox = 60 - 0.5f * float(w) * m.ux, m.oy = 4.25f;  // the right part runs off the canvas
                sw::Canvas plain, vector;
                Backdrop(plain);
                Backdrop(vector);
                const sw::SourceRect src{0, 0, float(w), 9};
                sw::CanvasReference::DrawImage(plain, CanvasRoutines::Plain, pic, src, m, sw::Tint{}, true);
                sw::CanvasReference::DrawImage(vector, CanvasRoutines::Vector, pic, src, m, sw::Tint{}, true);
                ASSERT_EQ(Difference(plain, vector), "")
                    << "fill " << int(f) << ", width " << w << ", " << deg << " degrees";
            }
    }
}

// One mesh with its centre on the canvas, its size in pixels per mesh unit and its turn in
// degrees. The cases fill the fields by position, so their order must match the rows below.
struct MeshCase {
    std::string name;
    sw::Mesh mesh;
    float ox, oy, scale, deg;
    float alpha, gloss, outline;
};

TEST(VectorRoutines, MeshesGiveThePlainPixels) {
    const std::vector<MeshCase> cases = {
        {"blob in the middle", sw::Mesh::Blob(1, 0.8f, 0.9f, 10, 14), 41, 18, 14, 0, 1, 0.6f, 2},
        {"gumdrop turned, no outline", sw::Mesh::Gumdrop(1, 0.9f, 1, 9, 13), 40.3f, 19.7f, 13, 25, 1, 0, 0},
        {"cut by the left and top edges", sw::Mesh::Blob(1, 1, 1, 8, 11), 3, 2, 16, -10, 1, 0.3f, 1.5f},
        {"cut by the right and bottom edges", sw::Mesh::Gumdrop(1, 0.8f, 1, 8, 12), 80, 35, 12, 5, 0.6f, 1,
         1},
        {"a few samples wide", sw::Mesh::Blob(1, 1, 1, 6, 9), 20.5f, 10.5f, 1.7f, 0, 1, 0.5f, 0.5f},
        {"squashed flat", sw::Mesh::Blob(1, 0.05f, 1, 8, 10), 45, 20, 20, 3, 1, 0.2f, 1},
        {"quad seen see-through", sw::Mesh::Quad(2, 1.3f), 30, 20, 11, 45, 0.4f, 0, 1},
    };
    for (const MeshCase& c : cases) {
        const float r = c.deg * 3.14159265f / 180.0f;
        sw::MeshPlacement at;
        at.ox = c.ox, at.oy = c.oy;
        at.ax = {c.scale * std::cos(r), c.scale * std::sin(r), 0};
        // With no turn, scale 14 and centre (41, 18), the mesh point (1, 1) lands at (55, 4):
        // right and up.
        at.ay = {c.scale * std::sin(r), -c.scale * std::cos(r), 0};  // y up in the mesh, down on screen
        at.az = {0, 0, 1};
        at.rotation = sw::Quat::AngleAxis(c.deg, {0, 0, 1});
        const sw::Color base{0.55f, 0.85f, 0.4f, c.alpha};
        sw::Canvas plain, vector;
        Backdrop(plain);
        Backdrop(vector);
        // Each side has its own painter, so nothing a painter keeps between calls can pass from
        // one result to the other.
        sw::MeshPainter plainPainter, vectorPainter;
        sw::MeshPainterReference::Paint(plainPainter, true, plain, c.mesh, at, base, c.gloss, c.outline);
        sw::MeshPainterReference::Paint(vectorPainter, false, vector, c.mesh, at, base, c.gloss, c.outline);
        EXPECT_EQ(Difference(plain, vector), "") << c.name;
        // Two canvases that were both left alone would also compare equal, so the plain result
        // must differ from a bare backdrop for the case to count.
        sw::Canvas untouched;
        Backdrop(untouched);
        EXPECT_NE(Difference(plain, untouched), "") << c.name << ": painted nothing";
    }
}

}  // namespace

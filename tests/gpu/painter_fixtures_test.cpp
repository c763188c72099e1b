// Each kind of draw command painted by both painters from one list: the pictures agree, and
// a fault in a command (a moved, mirrored, mis-tinted or unclipped object, or a missing one)
// shows plainly as disagreement.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "gpu/GpuContext.h"
#include "gpu/PictureAgreement.h"
#include "platform/ImageEncode.h"
#include "platform/components/Mesh.h"
#include "platform/render/CpuPainter.h"
#include "platform/render/MeshTriangles.h"
#include "platform/sdl/GpuPainter.h"

namespace {

// 16000 pixels in all, so the 2 % share limit stands at 320 differing pixels.
constexpr int kW = 160, kH = 100;

// Left half red, right half blue, a yellow top row: any mirror or turn shows.
sw::Raster Flag() {
    sw::Raster r;
    r.Resize(20, 12);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            r.row(y)[x] = y < 3 ? 0xFFFFE000u : x < 10 ? 0xFFE02020u : 0xFF2040E0u;
    return r;
}

// White letters on clear, with soft edges: a made text picture.
sw::Raster Letters() {
    sw::Raster r;
    r.Resize(30, 14);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            // Three blocks, each 6 pixels wide in rows 3 to 11, with one half-covered column on
            // the right side only.
            bool ink = (x % 10 < 6) && (y > 2 && y < 12);
            bool edge = (x % 10 == 6) && (y > 2 && y < 12);
            std::uint32_t a = ink ? 255 : edge ? 128 : 0;
            // Premultiplied: the colour channels equal the alpha, so a soft pixel is 0x80808080.
            r.row(y)[x] = a << 24 | a << 16 | a << 8 | a;
        }
    return r;
}

const sw::Raster& FlagPicture() {
    // Commands hold the picture's address, so it must outlive every list. The static also gives
    // the same address on each call, which lets a painter know the picture again.
    static const sw::Raster r = Flag();
    return r;
}
const sw::Raster& LetterPicture() {
    static const sw::Raster r = Letters();
    return r;
}
const sw::Mesh& Blob() {
    static const sw::Mesh m = sw::Mesh::Blob(1, 0.8f, 0.6f, 10, 16);
    return m;
}

// Source point (u, v) lands at the origin plus u times the first axis plus v times the second. A
// negative scaleX mirrors about x: with -3 at x 120 the 20 wide flag covers 60 to 120.
sw::Affine2 Placed(float x, float y, float scaleX, float scaleY, float degrees) {
    float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
    return {x, y, c * scaleX, s * scaleX, -s * scaleY, c * scaleY};
}

const sw::PixelRect kAll{0, 0, kW, kH};

// An opaque fill of the whole canvas, so that half-clear commands blend over the same known colour
// in both painters.
void Backdrop(sw::DrawCommandList& l) {
    sw::DrawCommand& c = l.Add(sw::DrawOp::Rect, kAll);
    c.rect = kAll, c.color = 0xFFDDF3FFu;
}

void Quad(sw::DrawCommandList& l, const sw::Raster& pic, const sw::Affine2& m, sw::Tint tint,
          sw::PixelRect clip = kAll, sw::DrawOp op = sw::DrawOp::Quad) {
    sw::DrawCommand& c = l.Add(op, clip);
    c.picture = &pic;
    c.src = {0, 0, float(pic.width), float(pic.height)};
    c.map = m;
    c.tint = tint;
    c.softEdges = true;
}

// Writes each particle in two forms, a quad with its map and two triangles with the same placement
// and tint, and one command refers to both.
void Particles(sw::DrawCommandList& l, const sw::Affine2* maps, int n, sw::Tint tint) {
    const sw::Raster& pic = FlagPicture();
    // The arrays are shared by the whole list, so the starts are taken before anything is
    // appended; the counts below are measured from them.
    auto firstQuad = std::uint32_t(l.quads().size()), firstVertex = std::uint32_t(l.vertices().size()),
         firstIndex = std::uint32_t(l.indices().size());
    // Takes a channel from a scale of 0..256 to 0..255 with rounding: 128 gives 128 and 256 gives
    // 255. The min holds larger values at 255, so they cannot spill into the next channel.
    auto col = [](int v) { return std::uint32_t(std::min(255, (v * 255 + 128) / 256)); };
    std::uint32_t argb = col(tint.a) << 24 | col(tint.r) << 16 | col(tint.g) << 8 | col(tint.b);
    for (int i = 0; i < n; ++i) {
        sw::SourceRect src{0, 0, float(pic.width), float(pic.height)};
        l.quads().push_back({src, maps[i], tint});
        // Indices count from the command's own first vertex, not from the start of the array: the
        // second particle's base is 4 wherever the command lies.
        auto base = std::uint32_t(l.vertices().size()) - firstVertex;
        const sw::Affine2& m = maps[i];
        // The triangles reach one texel past the picture on every side, while the quad keeps the
        // exact source: for the 20 x 12 flag u runs from -1 to 21 and v from -1 to 13.
        for (auto [u, v] : {std::pair{src.x0 - 1, src.y0 - 1},
                            {src.x1 + 1, src.y0 - 1},
                            {src.x1 + 1, src.y1 + 1},
                            {src.x0 - 1, src.y1 + 1}})
            l.vertices().push_back({m.ox + u * m.ux + v * m.vx, m.oy + u * m.uy + v * m.vy, u, v, argb});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) l.indices().push_back(base + k);
    }
    sw::DrawCommand& c = l.Add(sw::DrawOp::Triangles, kAll);
    c.picture = &pic;
    c.firstQuad = firstQuad, c.quadCount = std::uint32_t(n);
    c.firstVertex = firstVertex, c.vertexCount = std::uint32_t(l.vertices().size()) - firstVertex;
    c.firstIndex = firstIndex, c.indexCount = std::uint32_t(l.indices().size()) - firstIndex;
}

void MeshAt(sw::DrawCommandList& l, float x, float y, float scale, sw::Color base, bool triangles) {
    sw::DrawCommand& c = l.Add(sw::DrawOp::Triangles, kAll);
    c.mesh = &Blob();
    c.at.ox = x, c.at.oy = y;
    c.at.ax = {scale, 0, 0};
    // The minus sign flips the mesh's y axis, because picture rows count downward.
    c.at.ay = {0, -scale, 0};
    c.at.az = {0, 0, 1};
    c.base = base;
    c.gloss = 0.5f;
    c.outlinePx = 2;
    static sw::MeshTriangles tris;
    // This has to come last, since it is given the finished command. Without triangles the command
    // carries the mesh alone, which is the form the compositor is given.
    if (triangles) tris.Add(c, l);
}

// One lambda builds both the good and the faulty list, so the two differ in nothing but what
// `fault` selects.
struct Fixture {
    const char* name;
    // Builds the list; `triangles`: for the GPU painter (meshes as triangles); `fault`: with
    // the fault the comparison must catch.
    std::function<void(sw::DrawCommandList&, bool triangles, bool fault)> build;
};

const sw::Tint kPlain{};
const sw::Tint kHalfGreen = sw::Tint::FromColor(0.3f, 1, 0.4f, 0.5f);

// The order matters: the upload test takes the particles by their index, 6.
const Fixture kFixtures[] = {
    {"solid rectangle, clipped",
     [](sw::DrawCommandList& l, bool, bool fault) {
         Backdrop(l);
         // The clip lies inside the rectangle on every side, so leaving it out uncovers a border
         // all round.
         sw::DrawCommand& c = l.Add(sw::DrawOp::Rect, fault ? kAll : sw::PixelRect{30, 20, 60, 40});
         c.rect = {10, 10, 100, 70}, c.color = 0xFF603080u;
     }},
    {"picture at its own size",
     [](sw::DrawCommandList& l, bool, bool fault) {
         Backdrop(l);
         // A shift of 4 pixels leaves strips 4 wide at both ends of the flag, wide enough to hold
         // whole 3 x 3 blocks.
         Quad(l, FlagPicture(), Placed(fault ? 44 : 40, 30, 1, 1, 0), kPlain);
     }},
    {"picture turned and scaled",
     [](sw::DrawCommandList& l, bool, bool fault) {
         Backdrop(l);
         Quad(l, FlagPicture(), Placed(60, 10, 3, 3, fault ? 0 : 30), kPlain);
     }},
    {"picture mirrored, tinted half clear",
     [](sw::DrawCommandList& l, bool, bool fault) {
         Backdrop(l);
         // Besides swapping red and blue, the fault moves the flag to the other side of x 120, as
         // the mirror turns about its origin.
         Quad(l, FlagPicture(), Placed(120, 20, fault ? 3 : -3, 3, 0), kHalfGreen);
     }},
    {"picture cut by its clip",
     [](sw::DrawCommandList& l, bool, bool fault) {
         Backdrop(l);
         Quad(l, FlagPicture(), Placed(20, 20, 4, 4, 10), kPlain,
              fault ? kAll : sw::PixelRect{40, 0, 50, kH});
     }},
    {"text picture, tinted",
     [](sw::DrawCommandList& l, bool, bool fault) {
         Backdrop(l);
         Quad(l, LetterPicture(), Placed(30, 30, 2, 2, -8),
              fault ? kPlain : sw::Tint::FromColor(0.9f, 0.2f, 0.5f, 1), kAll, sw::DrawOp::Text);
     }},
    {"particles: textured triangles, turned, mirrored, half clear",
     [](sw::DrawCommandList& l, bool, bool fault) {
         Backdrop(l);
         sw::Affine2 maps[3] = {Placed(20, 20, 2, 2, 45), Placed(90, 30, -2.5f, 2.5f, -20),
                                Placed(60, 60, 1.5f, -1.5f, 0)};
         // The fault leaves out the third particle, the one mirrored top to bottom.
         Particles(l, maps, fault ? 2 : 3, kHalfGreen);
     }},
    {"lit mesh: coloured triangles inside an ink outline",
     [](sw::DrawCommandList& l, bool triangles, bool fault) {
         Backdrop(l);
         MeshAt(l, 80, 50, 30, fault ? sw::Color{0.2f, 0.3f, 1, 1} : sw::Color{0.4f, 0.9f, 0.3f, 1},
                triangles);
     }},
};

class Painters : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps gtest from running the test body, so painter_ is not used while
        // it is still null.
        if (!gpu_.renderer()) GTEST_SKIP() << "no GPU renderer: " << SDL_GetError();
        canvas_.Resize(kW, kH);
        cpu_.SetCanvas(&canvas_);
        painter_ = std::make_unique<sw::GpuPainter>(gpu_.renderer(), true);
    }
    sw::Image PaintCpu(const sw::DrawCommandList& l) {
        // A new tracker for each paint, so no damage carries over from one fixture to the next.
        sw::DamageTracker d;
        cpu_.Paint(l, d, true, true);
        sw::Image out;
        cpu_.ReadBack(out);
        return out;
    }
    sw::Image PaintGpu(const sw::DrawCommandList& l) {
        sw::DamageTracker d;
        painter_->Paint(l, d, true, true);
        sw::Image out;
        // An ASSERT would not compile in a function that returns a value; a failed read is
        // recorded and the comparison still runs.
        EXPECT_TRUE(painter_->ReadBack(out));
        return out;
    }
    // Declared first so that it is destroyed last: the GPU painter must go before the renderer it
    // draws with, and the compositor before its canvas.
    swtest::GpuContext gpu_;
    sw::Canvas canvas_;
    sw::CpuPainter cpu_;
    std::unique_ptr<sw::GpuPainter> painter_;
};

sw::DrawCommandList Listed(const Fixture& f, bool triangles, bool fault) {
    sw::DrawCommandList l;
    l.width = kW, l.height = kH;
    f.build(l, triangles, fault);
    return l;
}

}  // namespace

// The compositor's good picture is the reference for both checks. The second check guards the
// limits themselves: if they were loosened until a fault fitted within them, it would fail.
TEST_F(Painters, EveryCommandKindAgreesAndItsFaultShows) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.name);
        sw::Image cpu = PaintCpu(Listed(f, false, false));
        swtest::Agreement same = swtest::Compare(cpu, PaintGpu(Listed(f, true, false)));
        EXPECT_TRUE(same.ok()) << same.Describe();
        if (!same.ok()) {
            sw::SavePng(cpu, std::string("fixture-cpu.png"));
            sw::SavePng(PaintGpu(Listed(f, true, false)), std::string("fixture-gpu.png"));
        }
        swtest::Agreement faulty = swtest::Compare(cpu, PaintGpu(Listed(f, true, true)));
        EXPECT_FALSE(faulty.ok()) << "the fault passed: " << faulty.Describe();
    }
}

TEST_F(Painters, PicturesAreUploadedOnceAndNothingIsPaintedWhenNothingChanged) {
    sw::DrawCommandList l = Listed(kFixtures[6], true, false);
    sw::DamageTracker d;
    ASSERT_TRUE(painter_->Paint(l, d, true, true));
    // All three particles draw from the one flag, so its bytes go up a single time.
    EXPECT_EQ(painter_->uploadedBytes(), std::int64_t(FlagPicture().bytes()));
    // Backdrop and particles: one call each.
    EXPECT_EQ(painter_->drawCalls(), 2);
    ASSERT_TRUE(painter_->Paint(l, d, true, false));
    // Zero rather than the flag's bytes again: the count covers the latest Paint alone, and the
    // texture was kept from the first.
    EXPECT_EQ(painter_->uploadedBytes(), 0);
    EXPECT_FALSE(painter_->Paint(l, d, false, false));
    EXPECT_EQ(painter_->drawCalls(), 0);
    // A lost device: every picture is made again, and the frame painted though unchanged.
    painter_->ResetDevice();
    EXPECT_TRUE(painter_->Paint(l, d, false, false));
    EXPECT_EQ(painter_->uploadedBytes(), std::int64_t(FlagPicture().bytes()));
}

// The compositor's drawing routines against the ones they replaced, in the same run: an
// ingredient sprite tilted a few degrees and grown by 7 % (step 1's tilting ingredients), the
// same tinted (a fading particle), copied at its own size plain and tinted, and a background
// copied whole. Arg: 0 = the vector routines the game draws with, 1 = the one-pixel-at-a-time
// ones they replaced, 2 = plain C++ (CPUs without SSE2).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/FolderContent.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasReference.h"
#include "platform/sdl/SpriteCache.h"

namespace {

const std::string kAssets = std::string(SW_SOURCE_DIR) + "/assets";

// A sprite rasterised `px` pixels wide, kept for the whole run.
const sw::Raster& Sprite(const std::string& path, float px) {
    static sw::FolderContent content{kAssets};
    static sw::SpriteCache cache{content, [](const std::string&) {}};
    cache.BeginFrame(true);
    int id = cache.Find(path);
    float made = 0;
    return *cache.Get(id, px / cache.size(id).x, made);
}

struct Stage {
    sw::Canvas canvas;
    sw::CanvasRoutines routines;
    explicit Stage(const benchmark::State& state) : routines(sw::CanvasRoutines(state.range(0))) {
        canvas.Resize(1280, 800);
        canvas.Clear(0xFF6A8FC0u);
        const char* names[] = {"vector", "per pixel", "plain"};
        const_cast<benchmark::State&>(state).SetLabel(names[state.range(0)]);
    }
};

// Tilted by `deg` and grown by `scale` about the picture's centre at (640, 400).
sw::Affine2 Tilted(const sw::Raster& img, float deg, float scale) {
    float r = deg * 3.14159265f / 180.0f;
    sw::Affine2 m;
    m.ux = std::cos(r) * scale, m.uy = std::sin(r) * scale, m.vx = -m.uy, m.vy = m.ux;
    float cu = float(img.width) * 0.5f, cv = float(img.height) * 0.5f;
    m.ox = 640 - (cu * m.ux + cv * m.vx), m.oy = 400 - (cu * m.uy + cv * m.vy);
    return m;
}

void Turned(benchmark::State& state, sw::Tint tint) {
    const sw::Raster& img = Sprite("sprites/scene1/items/strawberry.svg", 112);
    Stage s(state);
    const sw::SourceRect src{0, 0, float(img.width), float(img.height)};
    const sw::Affine2 m = Tilted(img, 4, 1.07f);
    for (auto _ : state) {
        sw::CanvasReference::DrawImage(s.canvas, s.routines, img, src, m, tint, true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * img.width * img.height);
}

void Copied(benchmark::State& state, const std::string& path, float px, sw::Tint tint) {
    const sw::Raster& img = Sprite(path, px);
    Stage s(state);
    for (auto _ : state) {
        sw::CanvasReference::Blit(s.canvas, s.routines, img, {0, 0, img.width, img.height}, 0, 0, tint);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * img.width * img.height);
}

void BM_CanvasTurnedSprite(benchmark::State& state) {
    Turned(state, sw::Tint{});
}
void BM_CanvasTurnedSpriteTinted(benchmark::State& state) {
    Turned(state, sw::Tint::FromColor(1, 0.8f, 0.6f, 0.7f));
}
void BM_CanvasCopiedSprite(benchmark::State& state) {
    Copied(state, "sprites/scene1/items/strawberry.svg", 120, sw::Tint{});
}
void BM_CanvasCopiedSpriteTinted(benchmark::State& state) {
    Copied(state, "sprites/scene1/items/strawberry.svg", 120, sw::Tint::FromColor(0.58f, 0.58f, 0.58f, 1));
}
void BM_CanvasCopiedBackground(benchmark::State& state) {
    Copied(state, "sprites/scene1/bg.svg", 1280, sw::Tint{});
}

BENCHMARK(BM_CanvasTurnedSprite)->DenseRange(0, 2);
BENCHMARK(BM_CanvasTurnedSpriteTinted)->DenseRange(0, 2);
BENCHMARK(BM_CanvasCopiedSprite)->DenseRange(0, 2);
BENCHMARK(BM_CanvasCopiedSpriteTinted)->DenseRange(0, 2);
BENCHMARK(BM_CanvasCopiedBackground)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

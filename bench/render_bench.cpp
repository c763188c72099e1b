// Cost of drawing frames with the software compositor at 1280 x 800 on one core.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

#include "interaction/MeshDeformer.h"
#include "platform/BackendFactory.h"
#include "platform/Engine.h"
#include "platform/FolderContent.h"
#include "platform/render/Canvas.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"

namespace swbench {
long long HeapAllocations();  // bench/engine_bench.cpp
}

namespace {

const std::string kAssets = std::string(SW_SOURCE_DIR) + "/assets";

const char* kItems[] = {"baking_soda",   "borax",       "clay",       "cornstarch", "foam_beads", "food_blue",
                        "food_red",      "food_yellow", "glitter",    "glue",       "honey",      "lemon",
                        "lens_solution", "lotion",      "milk",       "oil",        "orange",     "salt",
                        "shaving_foam",  "sponge",      "strawberry", "sugar",      "water"};

// 300 ingredient sprites over a background (`turned` of them at 25 degrees), 4 particle
// systems emitting all the time, and one caption.
std::string BusyScene(int turned) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(-7.5f, 7.5f), y(-4.5f, 4.5f);
    std::string s =
        R"({"objects": [{"name": "Bg", "components": [{"type": "SpriteRenderer", "sprite": "sprites/scene1/bg.svg", "sortingOrder": -10}]})";
    for (int i = 0; i < 300; ++i) {
        char buf[400];
        std::snprintf(
            buf, sizeof buf,
            R"(,{"name": "Item%d", "position": [%.2f, %.2f, 0], "rotation": [0, 0, %d], "components": [{"type": "SpriteRenderer", "sprite": "sprites/scene1/items/%s.svg", "sortingOrder": %d}]})",
            i, double(x(rng)), double(y(rng)), i < turned ? 25 : 0, kItems[i % 23], i % 7);
        s += buf;
    }
    const char* sprites[] = {"particle_bubble", "particle_star", "particle_sparkle", "particle_dot"};
    for (int i = 0; i < 4; ++i) {
        char buf[600];
        std::snprintf(
            buf, sizeof buf,
            R"(,{"name": "Fx%d", "position": [%d, -3, 0], "components": [{"type": "ParticleSystem", "sprite": "sprites/common/%s.svg", "rate": 40, "looping": true, "playOnAwake": true, "lifetime": 1.5, "speed": 3, "spread": 60, "gravity": 2, "startSize": 0.4, "endSize": 0.1, "startColor": [1, 0.9, 0.5, 1], "endColor": [1, 0.5, 0.8, 0], "sortingOrder": 50}]})",
            i, -6 + i * 4, sprites[i]);
        s += buf;
    }
    s +=
        R"(,{"name": "Caption", "position": [0, 4, 0], "components": [{"type": "TextLabel", "text": "Great!", "size": 0.8, "outline": 0.07, "sortingOrder": 60}]}]})";
    return s;
}

struct Bench {
    sw::Engine engine;
    sw::FolderContent content{kAssets};
    sw::SpriteCache sprites{content, [](const std::string&) {}};
    sw::TextCache text{content, [](const std::string&) {}};
    sw::SceneRenderer renderer{sprites, text};
    sw::Canvas canvas;
    explicit Bench(const std::string& scene, const std::string& json) : engine(Config()) {
        engine.camera().setScreenSize(1280, 800);
        canvas.Resize(1280, 800);
        if (json.empty())
            engine.LoadSceneNow(scene);
        else
            engine.LoadSceneFromText(scene, json, scene);
        for (int i = 0; i < 90; ++i) engine.Step();  // particles reach their steady count
        engine.camera().setScreenSize(1280, 800);
        renderer.Draw(engine, canvas);  // every sprite rasterised once
    }
    static sw::EngineConfig Config() {
        sw::EngineConfig c;
        c.assetsDir = kAssets;
        c.headless = true;
        c.logToStdout = false;
        c.seed = 3;
        return c;
    }
};

void BM_Frame300Sprites4ParticleSystems(benchmark::State& state) {
    Bench b("busy", BusyScene(int(state.range(0))));
    b.renderer.SetPartialFrames(state.range(1) != 0);  // partial: the same frame again costs only its check
    for (auto _ : state) {
        b.renderer.Draw(b.engine, b.canvas);
        benchmark::DoNotOptimize(b.canvas.target().pixels.data());
    }
    state.counters["items"] = b.renderer.itemsDrawn();
}
BENCHMARK(BM_Frame300Sprites4ParticleSystems)
    ->ArgNames({"turned", "partial"})
    ->Args({0, 0})
    ->Args({30, 0})
    ->Args({30, 1})
    ->Unit(benchmark::kMillisecond);

// The same with the game running: simulation, particles and drawing.
void BM_StepAndDraw300Sprites(benchmark::State& state) {
    Bench b("busy", BusyScene(30));
    for (auto _ : state) {
        b.engine.Step();
        b.renderer.Draw(b.engine, b.canvas);
    }
}
BENCHMARK(BM_StepAndDraw300Sprites)->Unit(benchmark::kMillisecond);

// Real scenes at full size: a frame of the game and its drawing, every frame drawn whole
// (partial = 0) or only where it changed (partial = 1, as in the window). Counts the heap
// allocations of the steady frames, drawing included.
void BM_SceneFrame(benchmark::State& state, const char* scene) {
    Bench b(scene, "");
    b.renderer.SetPartialFrames(state.range(0) != 0);
    for (int i = 0; i < 30; ++i) {
        b.engine.Step();
        b.renderer.Draw(b.engine, b.canvas);
    }
    long long before = swbench::HeapAllocations(), frames = 0, drawing = 0;
    for (auto _ : state) {
        b.engine.Step();
        long long d = swbench::HeapAllocations();
        b.renderer.Draw(b.engine, b.canvas);
        drawing += swbench::HeapAllocations() - d;
        ++frames;
    }
    double n = double(frames ? frames : 1);
    state.counters["allocs/frame"] = double(swbench::HeapAllocations() - before) / n;
    state.counters["draw_allocs/frame"] = double(drawing) / n;
}
#define SW_SCENE_FRAME(name)                      \
    BENCHMARK_CAPTURE(BM_SceneFrame, name, #name) \
        ->ArgName("partial")                      \
        ->Arg(0)                                  \
        ->Arg(1)                                  \
        ->Unit(benchmark::kMillisecond)
SW_SCENE_FRAME(showcase);
SW_SCENE_FRAME(splash);
SW_SCENE_FRAME(mainmenu);
SW_SCENE_FRAME(loading);
SW_SCENE_FRAME(scene1);
SW_SCENE_FRAME(scene4);
SW_SCENE_FRAME(scene5);
SW_SCENE_FRAME(scene6);
SW_SCENE_FRAME(scene7);
SW_SCENE_FRAME(Scene9);

// The end screen while the player holds a finger on the slime: it is pushed every frame (as
// the pointer push does, at the front of the slime a little off centre), so it wobbles and
// is painted again every frame, where a slime left alone is painted once.
void BM_SceneFrameSlimeTouched(benchmark::State& state) {
    Bench b("Scene9", "");
    b.renderer.SetPartialFrames(state.range(0) != 0);
    auto* deformer = b.engine.FindObject("Slime1")->GetComponent<MeshDeformer>();
    const sw::Vec3 at{0.6f, -0.4f, -1.6f};
    for (int i = 0; i < 30; ++i) {
        deformer->AddDeformingForce(at, 30);
        b.engine.Step();
        b.renderer.Draw(b.engine, b.canvas);
    }
    for (auto _ : state) {
        deformer->AddDeformingForce(at, 30);
        b.engine.Step();
        b.renderer.Draw(b.engine, b.canvas);
    }
}
BENCHMARK(BM_SceneFrameSlimeTouched)->ArgName("partial")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Rasterising a full-screen SVG background the first time it is drawn.
void BM_RasteriseBackground(benchmark::State& state) {
    for (auto _ : state) {
        sw::FolderContent content(kAssets);
        sw::SpriteCache cache(content, [](const std::string&) {});
        int id = cache.Find("sprites/scene1/bg.svg");
        cache.BeginFrame();
        float rs = 0;
        benchmark::DoNotOptimize(cache.Get(id, 80, rs));
    }
}
BENCHMARK(BM_RasteriseBackground)->Unit(benchmark::kMillisecond);

// From nothing to the first frame of the start-up scene on the headless backend.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        sw::BackendOptions bo;
        bo.headless = true;
        sw::Engine e(Bench::Config(), sw::CreateBackend(bo));
        e.LoadSceneNow(e.buildList().empty() ? "splash" : e.buildList()[0]);
        e.Step();
        sw::Image frame;
        e.backend().CaptureFrame(frame);
        benchmark::DoNotOptimize(frame.rgba.data());
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// Frame cost of scenes full of motion components, and of carrying a draggable item.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Engine.h"

namespace swbench {
long long HeapAllocations();  // engine_bench.cpp counts every allocation of the process
}  // namespace swbench

namespace {

// Quiet and seeded, so that runs compare.
sw::EngineConfig Quiet() {
    sw::EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = 1;
    cfg.logToStdout = false;
    return cfg;
}

// The motion components that run on their own, without scene objects they look up.
const char* const kMotions[] = {"DownArrowEffect", "LeftArrowEffect", "ArrowEffect",    "ScaleBtnEffect",
                                "ButtonEffect",    "LoopRotate",      "LoopRotateFast", "Rotation",
                                "Rotate",          "ScrollScript",    "BlinkEffect"};

std::string MotionScene(int objects) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",";
        s += "{\"name\": \"M" + std::to_string(i) + "\", \"position\": [" + std::to_string(i % 16 - 8) +
             ", " + std::to_string(i % 10 - 5) +
             ", 0], \"components\": [{\"type\": \"SpriteRenderer\"}, {\"type\": \"" +
             kMotions[i % std::size(kMotions)] + "\"}]}";
    }
    return s + "]}";
}

}  // namespace

// One frame of N objects, each with one motion component (hash tweens, per-frame movers
// and blink routines mixed).
static void BM_MotionFrame(benchmark::State& state) {
    sw::Engine engine(Quiet());
    engine.LoadSceneFromText("bench", MotionScene(int(state.range(0))), "bench.json");
    for (int i = 0; i < 10; ++i) engine.Step();
    long long before = swbench::HeapAllocations();
    long long frames = 0;
    for (auto _ : state) {
        engine.Step();
        ++frames;
    }
    state.counters["allocs/frame"] =
        double(swbench::HeapAllocations() - before) / double(frames ? frames : 1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MotionFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A frame while a draggable item is carried, among 1,000 moving props.
static void BM_CarryFrame(benchmark::State& state) {
    sw::Engine engine(Quiet());
    std::string scene = MotionScene(1000);
    scene.insert(scene.size() - 2,
                 ",{\"name\": \"Item\", \"components\": [{\"type\": \"SpriteRenderer\", "
                 "\"sortingOrder\": 500}, {\"type\": \"BoxCollider\"}, {\"type\": \"Drag\"}]}");
    engine.LoadSceneFromText("bench", scene, "bench.json");
    engine.setInputOverride(true);
    sw::Vec2 at = {engine.camera().screenWidth() / 2.0f, engine.camera().screenHeight() / 2.0f};
    engine.InjectPointer(at, true);
    for (int i = 0; i < 10; ++i) engine.Step();
    float dx = 1;
    for (auto _ : state) {
        at.x += dx;
        if (at.x > 900 || at.x < 400) dx = -dx;
        engine.InjectPointer(at, true);
        engine.Step();
    }
    benchmark::DoNotOptimize(engine.FindObject("Item")->position());
}
BENCHMARK(BM_CarryFrame)->Unit(benchmark::kMicrosecond);

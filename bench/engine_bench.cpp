// Frame cost, per-frame allocations, lookups and scene loading of the runtime.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/Api.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Time.h"

namespace {
std::atomic<long long> g_allocs{0};
}  // namespace

// Counts every heap allocation of the process, to show a steady frame makes none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

// The count, for the other benchmarks of this binary (one counter per process).
namespace swbench {
long long HeapAllocations() {
    return g_allocs.load(std::memory_order_relaxed);
}
}  // namespace swbench

namespace {

// Small per-frame work, so the figure is the runtime's own cost per component.
class BenchSpin : public sw::Component {
public:
    float speed = 90;
    float angle = 0;
    bool turn = false;  // really turn the transform (trigonometry per frame)
    void Update() override {
        angle += speed * sw::Time::deltaTime();
        if (turn) object().RotateLocalZ(speed * sw::Time::deltaTime());
    }
};
class BenchBob : public sw::Component {
public:
    float phase = 0;
    void Update() override {
        phase += sw::Time::deltaTime();
        sw::Vec3 p = object().localPosition();
        p.y = 0.1f * (phase - float(int(phase)));
        object().setLocalPosition(p);
    }
};
class BenchIdle : public sw::Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

std::string SceneOf(int objects, int componentsEach, bool turn = false) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",";
        s += "{\"name\": \"Obj" + std::to_string(i) + "\", \"position\": [" + std::to_string(i % 16 - 8) +
             ", " + std::to_string(i % 10 - 5) + ", 0], \"components\": [";
        const char* kinds[] = {"BenchSpin", "BenchBob", "BenchIdle"};
        for (int c = 0; c < componentsEach; ++c) {
            if (c) s += ",";
            s += std::string("{\"type\": \"") + kinds[c % 3] + "\"" +
                 (turn && c % 3 == 0 ? ", \"turn\": true}" : "}");
        }
        s += "]}";
    }
    return s + "]}";
}

sw::EngineConfig Headless() {
    sw::EngineConfig cfg;
    cfg.headless = true;
    cfg.logToStdout = false;
    cfg.assetsDir = "/nonexistent";
    cfg.seed = 1;
    return cfg;
}

}  // namespace

SW_COMPONENT(BenchSpin) {
    t.field("speed", &BenchSpin::speed).field("turn", &BenchSpin::turn);
}
SW_COMPONENT(BenchBob) {}
SW_COMPONENT(BenchIdle) {}

// Times steady frames, after the starts are done and the vectors are at their size, and
// reports the heap allocations they make.
static void StepAndCount(sw::Engine& engine, benchmark::State& state) {
    for (int i = 0; i < 10; ++i) engine.Step();
    long long before = g_allocs.load();
    long long frames = 0;
    for (auto _ : state) {
        engine.Step();
        ++frames;
    }
    state.counters["allocs/frame"] = double(g_allocs.load() - before) / double(frames ? frames : 1);
}

// One frame of a scene of 1,000 objects with 3 updating components each; the second
// variant also turns 1,000 transforms a frame.
static void BM_Frame1000x3(benchmark::State& state) {
    sw::Engine engine(Headless());
    engine.LoadSceneFromText("bench", SceneOf(1000, 3, state.range(0) != 0), "bench.json");
    StepAndCount(engine, state);
}
BENCHMARK(BM_Frame1000x3)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same frame with 200 inactive objects whose components wait to start (popups, next
// buttons, ad overlays): waiting must cost no allocation either.
static void BM_Frame1000x3Sleeping200(benchmark::State& state) {
    sw::Engine engine(Headless());
    std::string text = SceneOf(1000, 3);
    std::string sleeping;
    for (int i = 0; i < 200; ++i)
        sleeping += ",{\"name\": \"Asleep" + std::to_string(i) +
                    "\", \"active\": false, \"components\": [{\"type\": \"BenchIdle\"}]}";
    text.insert(text.size() - 2, sleeping);
    engine.LoadSceneFromText("bench", text, "bench.json");
    StepAndCount(engine, state);
}
BENCHMARK(BM_Frame1000x3Sleeping200)->Unit(benchmark::kMicrosecond);

// FindObject among N objects: the same cost whatever N.
static void BM_FindObject(benchmark::State& state) {
    sw::Engine engine(Headless());
    int n = int(state.range(0));
    engine.LoadSceneFromText("bench", SceneOf(n, 0), "bench.json");
    std::string names[4] = {"Obj0", "Obj" + std::to_string(n / 2), "Obj" + std::to_string(n - 1), "Missing"};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(engine.FindObject(names[i++ & 3]));
}
BENCHMARK(BM_FindObject)->Arg(10)->Arg(1000)->Arg(100000);

// Loading (parsing, creating, waking) a 500-object scene from its text.
static void BM_Load500(benchmark::State& state) {
    sw::Engine engine(Headless());
    std::string text = SceneOf(500, 3);
    for (auto _ : state) engine.LoadSceneFromText(state.iterations() % 2 ? "a" : "b", text, "bench.json");
}
BENCHMARK(BM_Load500)->Unit(benchmark::kMillisecond);

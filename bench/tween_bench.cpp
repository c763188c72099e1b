// Cost of running and starting tweens, and heap use of a frame in steady state, against a
// plain hand-written loop that moves the same objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/tween/HashTween.h"
#include "platform/tween/HashTweenSystem.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

// Heap allocations of the process so far (the counting allocator of engine_bench.cpp).
namespace swbench {
long long HeapAllocations();
}

namespace {

using namespace sw;

constexpr float kDt = 1.0f / 60.0f;

std::unique_ptr<Engine> MakeEngine() {
    EngineConfig cfg;
    cfg.headless = true;
    cfg.logToStdout = false;
    cfg.assetsDir = "/nonexistent";
    return std::make_unique<Engine>(cfg);
}

std::vector<SceneObject*> MakeObjects(Engine& e, int n) {
    std::vector<SceneObject*> objs;
    objs.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        SceneObject* o = e.CreateObject("o" + std::to_string(i));
        o->setPosition({float(i % 100), float(i / 100), 0});
        objs.push_back(o);
    }
    return objs;
}

// Motion that never ends: the mix the scenes use (bobbing arrows, pulsing buttons, wheels).
void StartHashMix(const std::vector<SceneObject*>& objs, bool linearMovesOnly) {
    for (std::size_t i = 0; i < objs.size(); ++i) {
        SceneObject* o = objs[i];
        Vec3 p = o->position();
        switch (linearMovesOnly ? 3 : i % 4) {
            case 0:
                HashTween::MoveTo(o, {.y = p.y - 0.2f,
                                      .time = 0.5f,
                                      .easeType = Ease::OutSine,
                                      .loopType = LoopType::PingPong});
                break;
            case 1:
                HashTween::ScaleTo(o, {.x = 1.1f,
                                       .y = 1.1f,
                                       .time = 0.5f,
                                       .easeType = Ease::OutElastic,
                                       .loopType = LoopType::PingPong});
                break;
            case 2:
                HashTween::RotateTo(
                    o, {.z = -1080.0f, .speed = 350, .easeType = Ease::Linear, .loopType = LoopType::Loop});
                break;
            default:
                HashTween::MoveTo(o, {.position = Vec3{p.x + 1, p.y, 0},
                                      .speed = 0.5f,
                                      .easeType = Ease::Linear,
                                      .loopType = LoopType::Loop});
                break;
        }
    }
}

Tween StartPrimary(SceneObject* o, std::size_t i, bool linearMovesOnly) {
    const float forever = 1e6f;
    if (linearMovesOnly) return Tween::Move(o, {5, 5, 0}, forever).Ease(Ease::Linear);
    switch (i % 4) {
        case 0:
            return Tween::Move(o, {5, 5, 0}, forever);
        case 1:
            return Tween::Scale(o, {2, 2, 1}, forever);
        case 2:
            return Tween::Rotate(o, {0, 0, 90}, forever).Ease(Ease::Linear);
        default:
            return Tween::Jump(o, {5, 0, 0}, 2, 3, forever);
    }
}

void StartPrimaryMix(const std::vector<SceneObject*>& objs, bool linearMovesOnly) {
    for (std::size_t i = 0; i < objs.size(); ++i) StartPrimary(objs[i], i, linearMovesOnly);
}

// Range 0: number of tweens; range 1: 1 for linear world moves only (the same work as the
// hand-written loop), 0 for the mix of kinds and eases the scenes use.
template <class System>
void RunFrames(benchmark::State& state, System* sys, Engine& e) {
    e.Step();               // tweens begin advancing on the frame after they start
    sys->Update(kDt, kDt);  // the first frame reads the start values
    for (auto _ : state) sys->Update(kDt, kDt);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    const int frames = 100;
    long long before = swbench::HeapAllocations();
    for (int i = 0; i < frames; ++i) sys->Update(kDt, kDt);
    state.counters["allocs_per_frame"] = double(swbench::HeapAllocations() - before) / frames;
}

void BM_HashTweenFrame(benchmark::State& state) {
    auto e = MakeEngine();
    auto objs = MakeObjects(*e, int(state.range(0)));
    StartHashMix(objs, state.range(1) != 0);
    RunFrames(state, HashTweenSystem::Current(), *e);
}
BENCHMARK(BM_HashTweenFrame)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_PrimaryTweenFrame(benchmark::State& state) {
    auto e = MakeEngine();
    auto objs = MakeObjects(*e, int(state.range(0)));
    StartPrimaryMix(objs, state.range(1) != 0);
    RunFrames(state, TweenSystem::Current(), *e);
}
BENCHMARK(BM_PrimaryTweenFrame)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Unit(benchmark::kMicrosecond);

// The floor: what moving the same objects costs without any facility.
void BM_HandWrittenLoop(benchmark::State& state) {
    auto e = MakeEngine();
    auto objs = MakeObjects(*e, int(state.range(0)));
    std::vector<Vec3> from(objs.size()), to(objs.size());
    for (std::size_t i = 0; i < objs.size(); ++i) {
        from[i] = objs[i]->position();
        to[i] = from[i] + Vec3{1, 1, 0};
    }
    float t = 0;
    for (auto _ : state) {
        t += kDt;
        float u = t - float(int(t));
        for (std::size_t i = 0; i < objs.size(); ++i) objs[i]->setPosition(Lerp(from[i], to[i], u));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HandWrittenLoop)->Arg(1000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Starts on objects that have none (the first start of a scene's motions), then clears them
// outside the timing.
template <class Start, class Clear>
void StartMany(benchmark::State& state, Start start, Clear clear) {
    auto e = MakeEngine();
    auto objs = MakeObjects(*e, int(state.range(0)));
    for (auto _ : state) {
        start(objs);
        state.PauseTiming();
        for (SceneObject* o : objs) clear(o);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_HashTweenStart(benchmark::State& state) {
    StartMany(
        state, [](const std::vector<SceneObject*>& objs) { StartHashMix(objs, false); }, HashTween::Stop);
}
BENCHMARK(BM_HashTweenStart)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_PrimaryTweenStart(benchmark::State& state) {
    auto e = MakeEngine();
    auto objs = MakeObjects(*e, int(state.range(0)));
    std::vector<Tween> handles(objs.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < objs.size(); ++i) handles[i] = StartPrimary(objs[i], i, false);
        state.PauseTiming();
        for (Tween& t : handles) t.Kill();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrimaryTweenStart)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

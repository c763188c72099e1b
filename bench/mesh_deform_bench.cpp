// A frame of soft-slime deformation: springs with the mesh written back, normals, the whole
// update, and a frame with the finger held (ray cast and push). Every benchmark also reports
// the heap allocations per frame, which must be 0: the arrays are allocated once at start.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "interaction/MeshDeformer.h"
#include "interaction/MeshDeformerInput.h"
#include "platform/Engine.h"
#include "platform/components/MeshFilter.h"

// Heap allocations of the process so far (the counting allocator of engine_bench.cpp).
namespace swbench {
long long HeapAllocations();
}

namespace {

// One wobbling slime blob with about `vertices` vertices, the camera looking at it.
struct SlimeRig {
    std::unique_ptr<sw::Engine> engine;
    MeshDeformer* deformer = nullptr;
    MeshDeformerInput* input = nullptr;
    sw::Mesh* mesh = nullptr;

    explicit SlimeRig(long vertices) {
        sw::EngineConfig cfg;
        cfg.assetsDir = "/nonexistent";
        cfg.headless = true;
        cfg.logToStdout = false;
        engine = std::make_unique<sw::Engine>(cfg);
        engine->setInputOverride(true);
        // (rings + 1) * (segments + 1) vertices with twice as many segments as rings.
        int rings = int(std::lround(std::sqrt(double(vertices) / 2.0))) - 1;
        std::string scene = R"({"objects": [{"name": "Slime", "scale": [1.5, 1.5, 1.5], "components": [
            {"type": "MeshFilter", "radii": [1.8, 1.3, 1.2], "rings": )" +
                            std::to_string(rings) + R"(, "segments": )" + std::to_string(2 * rings + 1) +
                            R"(},
            {"type": "MeshCollider"}, {"type": "MeshDeformer"}]},
            {"name": "Watcher", "components": [{"type": "MeshDeformerInput"}]}]})";
        if (!engine->LoadSceneFromText("bench", scene, "bench.json")) std::abort();
        engine->InjectPointer({640, 420}, true);
        for (int i = 0; i < 10; ++i) engine->Step();  // pushed for a while: the springs are busy
        engine->InjectPointer({640, 420}, false);
        engine->Step();
        sw::SceneObject* slime = engine->FindObject("Slime");
        deformer = slime->GetComponent<MeshDeformer>();
        mesh = &slime->GetComponent<sw::MeshFilter>()->mesh;
        input = engine->FindObject("Watcher")->GetComponent<MeshDeformerInput>();
    }
    long count() const { return long(mesh->vertices.size()); }
};

// Items are vertices. Allocations are counted over extra frames outside the timed loop, so
// the benchmark library's own bookkeeping does not show.
template <class Frame>
void Report(benchmark::State& state, const SlimeRig& rig, Frame frame) {
    state.SetItemsProcessed(state.iterations() * rig.count());
    state.counters["vertices"] = double(rig.count());
    constexpr int kFrames = 20;
    const long long before = swbench::HeapAllocations();
    for (int i = 0; i < kFrames; ++i) frame();
    state.counters["allocs/frame"] = double(swbench::HeapAllocations() - before) / kFrames;
}

// Springs of every vertex and the positions written into the mesh.
void BM_DeformSprings(benchmark::State& state) {
    SlimeRig rig(state.range(0));
    auto frame = [&] { rig.deformer->MoveVertices(1.0f / 60.0f); };
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    Report(state, rig, frame);
}
BENCHMARK(BM_DeformSprings)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_DeformNormals(benchmark::State& state) {
    SlimeRig rig(state.range(0));
    auto frame = [&] { rig.deformer->RecalculateNormals(); };
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    Report(state, rig, frame);
}
BENCHMARK(BM_DeformNormals)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The deformer's whole per-frame update: springs, write-back, normals.
void BM_DeformFrame(benchmark::State& state) {
    SlimeRig rig(state.range(0));
    auto frame = [&] { rig.deformer->Update(); };
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    Report(state, rig, frame);
}
BENCHMARK(BM_DeformFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The push alone: every vertex's velocity nudged away from the touch.
void BM_DeformPush(benchmark::State& state) {
    SlimeRig rig(state.range(0));
    const sw::Vec3 at = rig.deformer->object().TransformPoint(rig.deformer->displacedVertices[0]) +
                        sw::Vec3{0.3f, 0.2f, -0.1f};
    auto frame = [&] { rig.deformer->AddDeformingForce(at, 10); };
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    Report(state, rig, frame);
}
BENCHMARK(BM_DeformPush)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A frame with the finger held on the slime: ray cast against the mesh, the push, the update.
void BM_DeformHeldFrame(benchmark::State& state) {
    SlimeRig rig(state.range(0));
    rig.engine->InjectPointer({640, 420}, true);
    rig.engine->Step();
    auto frame = [&] {
        rig.input->Update();
        rig.deformer->Update();
    };
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    Report(state, rig, frame);
}
BENCHMARK(BM_DeformHeldFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

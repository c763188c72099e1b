// Painting the end screen's held slime alone: every frame its mesh has moved, so nothing of
// the last paint can be kept. The frames of a wobble are taken from the scene once, placed
// as the scene renderer places them, and painted in turn on a 1280 x 800 canvas.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "interaction/MeshDeformer.h"
#include "platform/Engine.h"
#include "platform/components/MeshFilter.h"
#include "platform/components/MeshRenderer.h"
#include "platform/render/Canvas.h"
#include "platform/render/MeshPainter.h"

namespace {

struct HeldSlime {
    std::vector<sw::Mesh> frames;
    sw::MeshPlacement at;
    sw::Color color;
    float gloss = 0, outline = 0;

    HeldSlime() {
        sw::EngineConfig cfg;
        cfg.assetsDir = std::string(SW_SOURCE_DIR) + "/assets";
        cfg.headless = true;
        cfg.logToStdout = false;
        cfg.seed = 3;
        sw::Engine engine(cfg);
        engine.camera().setScreenSize(1280, 800);
        engine.LoadSceneNow("Scene9");
        engine.camera().setScreenSize(1280, 800);
        sw::SceneObject* slime = engine.FindObject("Slime1");
        auto* deformer = slime->GetComponent<MeshDeformer>();
        for (int i = 0; i < 60; ++i) {
            deformer->AddDeformingForce({0.6f, -0.4f, -1.6f}, 30);
            engine.Step();
            if (i >= 28) frames.push_back(slime->GetComponent<sw::MeshFilter>()->mesh);
        }
        // As the scene renderer places a mesh: the camera's centre in the middle of the screen.
        const sw::Camera& cam = engine.camera();
        float ppu = cam.pixelsPerUnit();
        sw::Vec3 p = slime->TransformPoint({0, 0, 0});
        sw::Vec3 x = slime->TransformPoint({1, 0, 0}) - p, y = slime->TransformPoint({0, 1, 0}) - p;
        sw::Vec3 z = slime->TransformPoint({0, 0, 1}) - p;
        at.ox = 640 + (p.x - cam.position.x) * ppu, at.oy = 400 - (p.y - cam.position.y) * ppu;
        at.ax = {x.x * ppu, -x.y * ppu, x.z};
        at.ay = {y.x * ppu, -y.y * ppu, y.z};
        at.az = {z.x * ppu, -z.y * ppu, z.z};
        at.rotation = slime->rotation();
        const auto* look = slime->GetComponent<sw::MeshRenderer>();
        color = look->color, gloss = look->gloss;
        outline = 0.06f * ppu;
    }
};

void BM_PaintHeldSlime(benchmark::State& state) {
    static const HeldSlime slime;
    sw::Canvas canvas;
    canvas.Resize(1280, 800);
    sw::MeshPainter painter;
    std::size_t i = 0;
    for (auto _ : state) {
        painter.Paint(canvas, slime.frames[i], slime.at, slime.color, slime.gloss, slime.outline);
        i = (i + 1) % slime.frames.size();
    }
}
BENCHMARK(BM_PaintHeldSlime)->Unit(benchmark::kMillisecond);

}  // namespace

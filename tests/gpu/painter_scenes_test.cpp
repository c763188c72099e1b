// The game's own frames painted by both painters: every gallery moment of a round, from one
// draw list each, and a lost device in the middle of a scene.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/FrameHooks.h"
#include "app/Options.h"
#include "gpu/PictureAgreement.h"
#include "platform/BackendFactory.h"
#include "platform/Engine.h"
#include "platform/ImageEncode.h"
#include "platform/sdl/GpuPainter.h"
#include "platform/sdl/SdlBackend.h"

namespace fs = std::filesystem;

namespace {

// The GPU backend, every capture also painted by the compositor from the same list.
class BothPainters : public sw::Backend {
public:
    // Every call but CaptureFrame goes straight to the wrapped backend, so the engine runs as it
    // would on the GPU backend alone.
    explicit BothPainters(std::unique_ptr<sw::SdlBackend> inner) : inner_(std::move(inner)) {}
    bool Init(sw::Engine& e) override { return inner_->Init(e); }
    void PollEvents(sw::InputState& in, bool& quit) override { inner_->PollEvents(in, quit); }
    bool Backgrounded() const override { return inner_->Backgrounded(); }
    void Render(sw::Engine& e) override { inner_->Render(e); }
    void SceneLoaded(sw::Engine& e) override { inner_->SceneLoaded(e); }
    bool SaveScreenshot(const std::string& p) override { return inner_->SaveScreenshot(p); }
    bool CaptureFrame(sw::Image& out) override {
        sw::Image cpu;
        if (!inner_->CaptureBoth(cpu, out)) return false;
        // The GPU's picture is copied, not moved, because the caller still needs it in `out`.
        pairs.push_back({std::move(cpu), out});
        return true;
    }
    double Now() const override { return inner_->Now(); }
    double pacingWait() const override { return inner_->pacingWait(); }
    int PlaySound(const sw::AudioSource& s) override { return inner_->PlaySound(s); }
    void StopSound(int v) override { inner_->StopSound(v); }
    bool IsPlaying(int v) const override { return inner_->IsPlaying(v); }
    void SetMuted(bool m) override { inner_->SetMuted(m); }
    void SetCursorVisible(bool on) override { inner_->SetCursorVisible(on); }
    bool OpenURL(const std::string& u) override { return inner_->OpenURL(u); }
    void PrepareArt(const std::string& s, float k) override { inner_->PrepareArt(s, k); }
    void ScreenSize(int& w, int& h) const override { inner_->ScreenSize(w, h); }
    void ResizeOffscreen(int w, int h) override { inner_->ResizeOffscreen(w, h); }

    std::vector<std::pair<sw::Image, sw::Image>> pairs;  // compositor, GPU

private:
    std::unique_ptr<sw::SdlBackend> inner_;
};

sw::EngineConfig Config() {
    sw::EngineConfig cfg;
    cfg.assetsDir = SW_ASSETS_DIR;
    cfg.headless = true;
    cfg.logToStdout = false;
    cfg.seed = 1;
    cfg.strict = true;
    return cfg;
}

sw::BackendOptions GpuOptions() {
    sw::BackendOptions bo;
    bo.headless = true;
    // No picture store: nothing is written into the user's cache.
    bo.renderer = "gpu";
    return bo;
}

}  // namespace

TEST(PainterAgreement, EveryGalleryMomentLooksTheSameFromBothPainters) {
    // The process id keeps runs at the same time out of each other's folder; the removal clears
    // what an earlier process with the same id may have left.
    fs::path dir = fs::temp_directory_path() / ("painter-gallery-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The folder given to the hooks as the gallery holds the shot list and is searched for the PNG
    // files after the run.
    fs::copy_file(fs::path(SW_SOURCE_DIR) / "docs/gallery/shots.txt", dir / "shots.txt");
    auto both = std::make_unique<BothPainters>(std::make_unique<sw::SdlBackend>(GpuOptions()));
    // Taken before the move: the engine owns the backend from then on, and this pointer is good
    // for as long as the engine lives.
    BothPainters* painters = both.get();
    sw::Engine engine(Config(), std::move(both));
    // A backend that could not start shows as a quit request before the first frame.
    if (engine.quitRequested()) GTEST_SKIP() << "no GPU renderer: " << engine.exitReason();
    Options opt;
    opt.gallery = dir.string();
    opt.headless = opt.autoplay = true;
    opt.scene = engine.buildList().front();
    FrameHooks hooks(engine, opt);
    ASSERT_EQ(hooks.exitStatus(), 0) << hooks.exitReason();
    engine.LoadSceneNow(opt.scene);
    // The hooks bracket each step in this order, and the run ends when the engine is asked to
    // quit. Finish follows before the exit status is read for the last time.
    while (!engine.quitRequested()) {
        hooks.BeforeFrame();
        hooks.Step();
        hooks.AfterFrame();
    }
    hooks.Finish();
    EXPECT_EQ(hooks.exitStatus(), 0) << hooks.exitReason();

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".png") names.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted and matched to the captures by
    // position. They serve as labels alone; where they run out, the index stands in.
    std::sort(names.begin(), names.end());
    // Without this a run that captured nothing would pass, as the loop below would have nothing to
    // compare.
    ASSERT_GE(painters->pairs.size(), 30u);
    // Failing pictures are kept under the working directory, because the temporary folder is
    // deleted at the end.
    fs::path kept = fs::current_path() / "painter-agreement";
    for (std::size_t i = 0; i < painters->pairs.size(); ++i) {
        const auto& [cpu, gpu] = painters->pairs[i];
        std::string name = i < names.size() ? names[i] : std::to_string(i);
        swtest::Agreement a = swtest::Compare(cpu, gpu);
        EXPECT_TRUE(a.ok()) << name << ": " << a.Describe();
        std::printf("%s: %s\n", name.c_str(), a.Describe().c_str());
        if (!a.ok()) {
            // Both pictures, to look at.
            fs::create_directories(kept);
            sw::SavePng(cpu, (kept / ("cpu-" + name)).string());
            sw::SavePng(gpu, (kept / ("gpu-" + name)).string());
        }
    }
    fs::remove_all(dir);
}

TEST(PainterAgreement, ALostDeviceMidSceneMakesEveryTextureAgainAndTheSameFrame) {
    auto backend = std::make_unique<sw::SdlBackend>(GpuOptions());
    sw::SdlBackend* sdl = backend.get();
    sw::Engine engine(Config(), std::move(backend));
    if (engine.quitRequested()) GTEST_SKIP() << "no GPU renderer: " << engine.exitReason();
    ASSERT_TRUE(engine.LoadSceneNow("mainmenu"));
    // 90 steps give the menu time to be drawn with its pictures before the textures are counted.
    for (int i = 0; i < 90; ++i) engine.Step();
    const sw::GpuPainter* gpu = sdl->gpuPainter();
    ASSERT_NE(gpu, nullptr);
    sw::Image before, after;
    ASSERT_TRUE(sdl->CaptureFrame(before));
    // texturesMade is a running total, so the textures made after the reset show as the difference
    // from this value. Both counts are read after the first capture, which may itself make some.
    int made = gpu->texturesMade();
    std::size_t textures = gpu->textureCount();
    ASSERT_GT(textures, 5u);

    // Both kinds of reset go through SDL's own queue, so the test also covers the backend's event
    // handling.
    for (Uint32 type : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    sw::InputState in;
    bool quit = false;
    // Events are polled directly instead of stepping the engine: a step would move the scene on,
    // and the two captures could then differ for that reason alone.
    sdl->PollEvents(in, quit);
    ASSERT_TRUE(sdl->CaptureFrame(after));
    EXPECT_GE(gpu->texturesMade() - made, int(textures)) << "every texture is made again";
    EXPECT_GT(gpu->uploadedBytes(), 0);
    // One painter made both pictures, so they must match byte for byte, without the tolerance used
    // between painters.
    EXPECT_TRUE(after.rgba == before.rgba) << "the frame after the reset differs from the one before";
}

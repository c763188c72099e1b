// The simulated networks draw in the game window: a banner at its anchor, a full-screen
// interstitial and a rewarded video over the real main menu, as the player sees them.
// The frames are also written to ads-shots/*.png in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ads/AdCalls.h"
#include "platform/Api.h"
#include "platform/BackendFactory.h"
#include "platform/Image.h"
#include "support/AdsFakeClients.h"

namespace {

// The captured bytes are widened to int, so the threshold checks compare plain numbers and a
// failing check prints a number, not a character.
struct Rgb {
    int r, g, b;
};

// Runs the whole engine on a headless backend that can still hand back its drawn frame. The order
// of the members matters: clients is built before the constructor body creates the engine, and
// goes away after it, so the engine lives its whole life with the simulated networks in place.
class ScreenWorld {
public:
    ScreenWorld() {
        sw::EngineConfig cfg;
        cfg.assetsDir = SW_ASSETS_DIR;
        cfg.headless = true;
        cfg.logToStdout = false;
        cfg.seed = 3;
        cfg.memoryMb = 4096;
        sw::BackendOptions bo;
        bo.headless = true;
        engine = std::make_unique<sw::Engine>(cfg, sw::CreateBackend(bo));
        engine->setInputOverride(true);
        std::filesystem::create_directories(dir);
    }
    // Counts in frames of 1/60 s, and the added half rounds to the nearest one: Run(1.0f / 60)
    // makes one step where plain truncation could make none.
    void Run(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) engine->Step();
    }
    // Captures the frame drawn last, saves it, and keeps it for At().
    void Shot(const std::string& name) {
        ASSERT_TRUE(engine->backend().CaptureFrame(frame));
        engine->backend().SaveScreenshot((dir / (name + ".png")).string());
    }
    // Reads the frame kept by the last Shot(), so take one first. Screen y counts up from the
    // bottom while the image rows count down from the top, hence the flip. Nothing checks the
    // range: the point must lie inside the view.
    Rgb At(float wx, float wy) {
        sw::Vec3 s = engine->camera().WorldToScreenPoint({wx, wy, 0});
        int x = int(s.x), y = frame.height - 1 - int(s.y);
        const std::uint8_t* p = &frame.rgba[(std::size_t(y) * std::size_t(frame.width) + std::size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // A tap takes two frames, one with the pointer down and one with it up. A missing object ends
    // this helper, not the test that called it.
    void Tap(const std::string& name) {
        sw::SceneObject* o = engine->FindObject(name);
        ASSERT_NE(o, nullptr) << name;
        sw::Vec3 s = engine->camera().WorldToScreenPoint(o->position());
        engine->InjectPointer({s.x, s.y}, true);
        engine->Step();
        engine->InjectPointer({s.x, s.y}, false);
        engine->Step();
    }

    const std::filesystem::path dir = std::filesystem::path(SW_APP_PATH).parent_path() / "ads-shots";
    swtest::AdsTestClients clients{swtest::AdsTestClients::Kind::Simulated};
    std::unique_ptr<sw::Engine> engine;
    sw::Image frame;
};

bool Dark(Rgb c) {
    return c.r < 70 && c.g < 70 && c.b < 90;
}

TEST(AdScreens, BannerInterstitialAndRewardedDrawOverTheGame) {
    ScreenWorld w;
    ASSERT_TRUE(w.engine->LoadSceneNow("mainmenu")) << w.engine->firstError();
    w.Run(8);  // banner, interstitial and rewarded video loaded by now
    ASSERT_NE(w.engine->FindObject("AdBanner1"), nullptr);
    w.Shot("banner");
    Rgb banner = w.At(1.2f, 4.45f);
    EXPECT_GT(banner.r, 200);
    EXPECT_GT(banner.g, 180);
    // The same corner is bright before the ad, so finding it dark later shows that the shade did
    // it.
    Rgb corner = w.At(-7.6f, -4.6f);
    EXPECT_FALSE(Dark(corner));

    AdCalls::instance->Admob_Zenta();
    w.Run(0.5f);
    w.Shot("interstitial");
    EXPECT_TRUE(Dark(w.At(-7.6f, -4.6f))) << "the shade covers the whole view";
    Rgb sky = w.At(-3.0f, 2.2f);
    EXPECT_GT(sky.b, 200) << "the creative sits in the middle";
    EXPECT_EQ(w.engine->FindObject("AdClose"), nullptr);
    // With the half second above, this makes 2.1 s since the show, and by then the close button
    // has to exist for the tap.
    w.Run(1.6f);
    w.Tap("AdClose");
    w.Run(0.2f);
    w.Shot("after_interstitial");
    EXPECT_FALSE(Dark(w.At(-7.6f, -4.6f)));

    int grants = 0;
    AdCalls::OnRewardCompleted.Subscribe([&](const std::string& r) { grants += r == "x2"; });
    AdCalls::instance->RewardVideo("x2");
    w.Run(2.5f);
    w.Shot("rewarded");
    // Two points at the same height, mirrored about the middle: halfway through, the left one is
    // filled and the right one is not.
    Rgb filled = w.At(-3.0f, -3.75f), empty = w.At(3.0f, -3.75f);
    EXPECT_GT(filled.g, 150) << "half the video watched, half the bar filled";
    EXPECT_LT(empty.g, 100);
    // 2.5 s and 2.7 s add up to 5.2 s, past the end of the video, so the close that follows comes
    // with the reward earned.
    w.Run(2.7f);
    w.Tap("AdClose");
    // Frames run faster than real time, so the short sleep gives other threads a chance to deliver
    // the reward. After 200 frames the loop gives up and the check below fails.
    for (int i = 0; i < 200 && grants == 0; ++i) {
        w.Run(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(grants, 1);
}

}  // namespace

// --max-seconds in a window: frames in the background wait on the event queue, and the
// built-in player steps fixed frames, so counting frames alone let an unfocused window run
// on for many times the bound. The wall clock bounds a window's run too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/FrameHooks.h"
#include "app/Options.h"
#include "platform/BackendFactory.h"
#include "platform/Engine.h"
#include "platform/adnetworks/SimulatedAdSettings.h"
#include "support/SdlEvents.h"

TEST(MaxSecondsWindow, AnUnfocusedWindowStillStopsOnTime) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sw::ads::SimulatedAdSettings::Reset();
    sw::EngineConfig cfg;
    cfg.assetsDir = SW_ASSETS_DIR;
    cfg.logToStdout = false;
    cfg.seed = 3;
    cfg.memoryMb = 4096;
    cfg.maxSeconds = 1;
    sw::BackendOptions bo;
    sw::Engine engine(cfg, sw::CreateBackend(bo));
    ASSERT_FALSE(engine.quitRequested()) << engine.exitReason();
    Options opt;
    opt.autoplay = true;
    opt.maxSeconds = cfg.maxSeconds;
    opt.scene = "mainmenu";
    FrameHooks hooks(engine, opt);
    ASSERT_TRUE(engine.LoadSceneNow("mainmenu"));
    SDL_Event away{};
    away.type = SDL_WINDOWEVENT;
    away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    swtest::PushEvent(away);
    int loops = 0;
    while (!engine.quitRequested() && loops < 200) {
        hooks.BeforeFrame();
        hooks.Step();
        hooks.AfterFrame();
        ++loops;
    }
    hooks.Finish();
    ASSERT_TRUE(engine.quitRequested());
    EXPECT_TRUE(engine.backend().Backgrounded());
    // A second of frames is 60 of them; in the background each waits up to 0.1 s of real time.
    EXPECT_LT(loops, 40) << "the run went on for " << loops << " frames in the background";
    EXPECT_NE(engine.exitReason().find("of real time"), std::string::npos) << engine.exitReason();
}

// A recording made from real SDL events in a real (dummy-driver) window, stepping by the real
// clock, replayed by the real program headless to the same lines.
#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Recorder.h"
#include "platform/BackendFactory.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/adnetworks/SimulatedAdSettings.h"
#include "support/AppRun.h"
#include "support/SdlEvents.h"

namespace fs = std::filesystem;

namespace {

using swtest::PushEvent;
using swtest::PushMouse;

}  // namespace

// Plays a short session in an engine stepped by hand, feeding it pushed SDL mouse events while a
// Recorder writes the session to a file and the log hook collects each line with its engine time.
// The session ends when the play button asks for the loading scene. The real program then replays
// the file, and its output must equal the collected lines, timestamps included.
TEST(ReplayWindow, RealEventsAtTheRealClockReplayToTheSameLines) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::path dir = fs::temp_directory_path() / ("sw_replay_window_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "window.rec").string();
    std::vector<std::string> lines;
    int steps = 0;
    {
        sw::ads::SimulatedAdSettings::Reset();
        sw::ads::SimulatedAdSettings::SetOverrides({-1, -1, -1, false});
        sw::EngineConfig cfg;
        cfg.assetsDir = SW_ASSETS_DIR;
        cfg.logToStdout = false;
        cfg.seed = 31;
        cfg.memoryMb = 1024;
        cfg.untilScene = "loading";
        sw::BackendOptions bo;
        sw::Engine engine(cfg, sw::CreateBackend(bo));
        ASSERT_FALSE(engine.quitRequested()) << engine.exitReason();
        // Hooked before the scene is loaded, so lines logged during the load are collected too.
        // The millisecond prefix makes the final comparison cover timing as well as text.
        engine.onLog = [&](const std::string& s) {
            lines.push_back(fmt::format("{:.3f} {}", engine.time(), s));
        };
        Recording header;
        header.seed = cfg.seed;
        header.scene = "mainmenu";
        header.until = cfg.untilScene;
        Recorder recorder(engine, path, header);
        ASSERT_TRUE(recorder.ok());
        ASSERT_TRUE(engine.LoadSceneNow("mainmenu"));
        sw::SceneObject* play = engine.FindObject("play");
        ASSERT_NE(play, nullptr);
        for (int frame = 1; !engine.quitRequested() && frame < 1200; ++frame) {
            if (frame == 20) PushMouse(SDL_MOUSEMOTION, 300, 200);      // hovering
            if (frame == 40) PushMouse(SDL_MOUSEBUTTONDOWN, 300, 200);  // a drag over the background
            // The drag moves 10 pixels right and 1 down each frame: frame 41 is at (310, 201),
            // frame 59 at (490, 219), and the release at (500, 220) continues the same line.
            if (frame > 40 && frame < 60)
                PushMouse(SDL_MOUSEMOTION, 300 + 10 * (frame - 40), 200 + frame - 40);
            if (frame == 60) PushMouse(SDL_MOUSEBUTTONUP, 500, 220);
            if (frame >= 480 && frame % 30 == 0) {
                // The play button (it slides in), pressed and released within one frame, until it takes.
                sw::Vec3 at = engine.camera().WorldToScreenPoint(play->position());
                // Screen points count y from the bottom while SDL counts it from the top, so y is
                // flipped: in a window 600 high, a point at 150 becomes 450.
                int px = int(at.x), py = engine.camera().screenHeight() - int(at.y);
                PushMouse(SDL_MOUSEBUTTONDOWN, px, py);
                PushMouse(SDL_MOUSEBUTTONUP, px, py);
            }
            engine.Step();
        }
        // The recording is finished before the file is read back below.
        recorder.Finish();
        ASSERT_TRUE(engine.quitRequested()) << "the play button never took";
    }
    std::string rec;
    {
        std::ifstream f(path);
        std::ostringstream s;
        s << f.rdbuf();
        rec = s.str();
    }
    for (std::size_t at = rec.find(" step "); at != std::string::npos; at = rec.find(" step ", at + 1))
        ++steps;
    EXPECT_GT(steps, 10) << "the window did not step by the real clock";
    EXPECT_NE(rec.find(" 0 1 1\n"), std::string::npos) << "no press and release within one frame";
    ASSERT_FALSE(lines.empty());
    // Cuts the timestamp off at the first space, since the real clock makes it differ from run to
    // run.
    EXPECT_EQ(lines.back().substr(lines.back().find(' ') + 1), "scene loading asked for");

    swtest::AppOutcome replayed = swtest::RunApp("--replay '" + path + "'");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, lines);
    fs::remove_all(dir);
}

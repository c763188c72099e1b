// A press is hit-tested where the finger went down, not where the frame's later moves took
// it: a quick flick (the press and its first move inside one frame) picks the item up. Tried
// with a scripted device, with real SDL events in a window, and through a recording's replay.
#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Recorder.h"
#include "app/Recording.h"
#include "core/GameManager.h"
#include "interaction/DragScene1.h"
#include "platform/Api.h"
#include "platform/BackendFactory.h"
#include "platform/Registry.h"
#include "platform/adnetworks/SimulatedAdSettings.h"
#include "support/AppRun.h"
#include "support/Harness.h"
#include "support/SdlEvents.h"

namespace fs = std::filesystem;
using swtest::Harness;
using swtest::HarnessOptions;

namespace {

// Logs what its object hears, with the pointer as the hook reads it.
class FlickProbe : public sw::Component {
public:
    void OnPointerDown() override {
        sw::Vec2 p = sw::Input::mousePosition();
        sw::Log(fmt::format("down {} at {:.0f} {:.0f}", object().name(), p.x, p.y));
    }
    void OnPointerRelease(bool endedOnThisObject) override {
        sw::Log("release " + object().name() + (endedOnThisObject ? " on it" : " off it"));
    }
    void OnPointerCancel() override { sw::Log("cancel " + object().name()); }
};

}  // namespace

SW_COMPONENT(FlickProbe) {}

namespace {

// A device whose events of the coming frame arrive in order, as a window system delivers them.
struct DeviceEvent {
    enum Kind { Move, Down, Up } kind;
    sw::Vec2 at;
};

class ScriptedDevice : public sw::Backend {
public:
    explicit ScriptedDevice(std::shared_ptr<std::vector<DeviceEvent>> queue) : queue_(std::move(queue)) {}
    void PollEvents(sw::InputState& in, bool&) override {
        for (const DeviceEvent& e : *queue_) {
            in.pointer = e.at;
            if (e.kind == DeviceEvent::Down) {
                in.held = in.pressed = true;
                in.pressPoint = e.at;
            } else if (e.kind == DeviceEvent::Up && in.held) {
                in.held = false;
                in.released = true;
            }
        }
        queue_->clear();
    }

private:
    std::shared_ptr<std::vector<DeviceEvent>> queue_;
};

struct ScriptedWorld {
    std::shared_ptr<std::vector<DeviceEvent>> queue = std::make_shared<std::vector<DeviceEvent>>();
    Harness h;
    ScriptedWorld() : h(Options(queue)) {}
    static HarnessOptions Options(std::shared_ptr<std::vector<DeviceEvent>> q) {
        HarnessOptions o;
        o.backend = [q] { return std::make_unique<ScriptedDevice>(q); };
        return o;
    }
    // The device, not injected input, from now on.
    void UseDevice() { h.engine().setInputOverride(false); }
    void Frame(std::vector<DeviceEvent> events) {
        *queue = std::move(events);
        h.Frames(1);
    }
    sw::Vec2 Screen(sw::Vec3 world) {
        sw::Vec3 s = h.engine().camera().WorldToScreenPoint(world);
        return {s.x, s.y};
    }
};

// Two probes 6 units apart; 60 px is well off either.
const char* kTwoProbes = R"({"objects": [
  {"name": "A", "position": [-3, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                                                       {"type": "FlickProbe"}]},
  {"name": "B", "position": [3, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                                                      {"type": "FlickProbe"}]}]})";

TEST(EngineFlick, EventsWithinOneFrameLandWhereEachHappened) {
    using K = DeviceEvent::Kind;
    struct Case {
        const char* what;
        std::vector<DeviceEvent> frame;  // offsets in pixels from A's centre
        std::string pressed;             // "" nothing
        std::vector<std::string> lines;
    };
    const sw::Vec2 off{0, -60}, far{400, 0};
    const std::vector<Case> cases = {
        {"press on A, first move 60 px on", {{K::Down, {}}, {K::Move, off}}, "A", {"down A at A"}},
        {"press beside A, moved onto it", {{K::Down, off}, {K::Move, {}}}, "", {}},
        {"press on A, moved on and let go there",
         {{K::Down, {}}, {K::Move, off}, {K::Up, off}},
         "",
         {"down A at A", "release A off it"}},
        {"a tap within the frame",
         {{K::Move, far}, {K::Down, {}}, {K::Up, {}}},
         "",
         {"down A at A", "release A on it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWorld w;
        ASSERT_TRUE(w.h.LoadText(kTwoProbes));
        w.UseDevice();
        w.h.Frames(1);
        sw::Vec2 a = w.Screen(w.h.Find("A")->position());
        std::vector<DeviceEvent> frame = c.frame;
        for (auto& e : frame) e.at = a + e.at;
        w.h.engine().ClearLog();
        w.Frame(frame);
        sw::SceneObject* pressed = w.h.engine().pressedObject();
        EXPECT_EQ(pressed ? pressed->name() : "", c.pressed);
        std::vector<std::string> expected;
        for (const std::string& l : c.lines)
            expected.push_back(l == "down A at A" ? fmt::format("down A at {:.0f} {:.0f}", a.x, a.y) : l);
        EXPECT_EQ(w.h.log(), expected) << "the press hooks read the pointer where it went down";
    }
}

// A scene that goes while the finger is down ends the press without its release.
TEST(EngineFlick, AHoldEndedByASceneLoadIsCancelledNotReleased) {
    ScriptedWorld w;
    ASSERT_TRUE(w.h.LoadText(kTwoProbes));
    w.UseDevice();
    w.h.Frames(1);
    sw::Vec2 a = w.Screen(w.h.Find("A")->position());
    w.Frame({{DeviceEvent::Down, a}});
    ASSERT_EQ(w.h.engine().pressedObject(), w.h.Find("A"));
    w.h.engine().ClearLog();
    ASSERT_TRUE(w.h.LoadText(R"({"objects": []})", "other"));
    w.Frame({{DeviceEvent::Up, a}});
    EXPECT_EQ(w.h.log(), std::vector<std::string>{"cancel A"}) << "no release, no click on the old scene";
}

// A press that moved on within its frame keeps its point in the recording; files without the
// line read as before, and a damaged one is refused.
TEST(EngineFlick, RecordingsKeepThePressPoint) {
    const std::string head =
        "slimeworks recording 1\nseed 3\nscene scene1\nmemory-mb 4096\nscreen 1280 800\n"
        "frames\n1 step 0.016666668\n";
    Recording::Event e;
    e.kind = Recording::Event::Press;
    e.frame = 5;
    e.x = 640.5f, e.y = 311.25f;
    const std::string line = Recording::EventLine(e);
    EXPECT_EQ(line, "5 press 640.5 311.25\n");
    Recording rec;
    std::string error;
    ASSERT_TRUE(Recording::Parse(head + "5 pointer 640.5 251.25 1 1 0\n" + line + "end 9\n", rec, error))
        << error;
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(rec.events[2].kind, Recording::Event::Press);
    EXPECT_EQ(rec.events[2].x, 640.5f);
    EXPECT_EQ(rec.events[2].y, 311.25f);
    for (const char* bad : {"5 press 640\n", "5 press 640 nan\n", "5 press 1 2 3\n"}) {
        SCOPED_TRACE(bad);
        Recording r;
        EXPECT_FALSE(Recording::Parse(head + bad + "end 9\n", r, error));
        EXPECT_NE(error.find("a bad event line"), std::string::npos) << error;
    }
}

// A fast drag on step 1: the ingredient comes along from the first frame and reaches the belt.
TEST(EngineFlick, AFlickedIngredientIsCarriedOntoTheBelt) {
    ScriptedWorld w;
    ASSERT_TRUE(w.h.Load("scene1"));
    w.h.Run(1.1f);
    w.h.TapObject("OkBtn");
    w.h.Run(1.3f);
    w.UseDevice();
    sw::SceneObject* item = w.h.Find("Glue");
    ASSERT_NE(item, nullptr);
    const sw::Vec3 belt{0, -2.4f, 0};
    sw::Vec2 from = w.Screen(item->position()), to = w.Screen(belt);
    sw::Vec2 dir = (to - from) * (1.0f / std::hypot(to.x - from.x, to.y - from.y));
    w.Frame({{DeviceEvent::Down, from}, {DeviceEvent::Move, from + dir * 60}});
    EXPECT_EQ(w.h.engine().pressedObject(), item);
    w.Frame({{DeviceEvent::Move, from + dir * 70}});
    // It keeps the grip it had where the finger went down: it sits under the finger.
    sw::Vec2 at = w.Screen(item->position());
    EXPECT_NEAR(at.x, (from + dir * 70).x, 1);
    EXPECT_NEAR(at.y, (from + dir * 70).y, 1);
    for (int i = 1; i <= 20 && item->GetComponent<DragScene1>(); ++i)
        w.Frame({{DeviceEvent::Move, from + (to - from) * (float(i) / 20)}});
    w.Frame({{DeviceEvent::Up, to}});
    EXPECT_TRUE(w.h.Logged(" Collide Item is =Glue"));
    EXPECT_EQ(GameManager::Instance().PickCounter, 1);
}

// Real SDL events in a (dummy-driver) window, recorded, and the recording replayed by the
// real program to the same lines.
TEST(EngineFlick, ARealFlickIsRecordedAndReplaysToTheSamePickUp) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::path dir = fs::temp_directory_path() / ("sw_flick_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "flick.rec").string();
    std::vector<std::string> lines;
    {
        sw::ads::SimulatedAdSettings::Reset();
        sw::ads::SimulatedAdSettings::SetOverrides({-1, -1, -1, false});
        sw::EngineConfig cfg;
        cfg.assetsDir = SW_ASSETS_DIR;
        cfg.logToStdout = false;
        cfg.seed = 7;
        cfg.memoryMb = 1024;
        sw::BackendOptions bo;
        sw::Engine engine(cfg, sw::CreateBackend(bo));
        ASSERT_FALSE(engine.quitRequested()) << engine.exitReason();
        engine.onLog = [&](const std::string& s) {
            lines.push_back(fmt::format("{:.3f} {}", engine.time(), s));
        };
        Recording header;
        header.seed = cfg.seed;
        header.scene = "scene1";
        Recorder recorder(engine, path, header);
        ASSERT_TRUE(recorder.ok());
        ASSERT_TRUE(engine.LoadSceneNow("scene1"));
        auto window = [&](sw::Vec3 world) {
            sw::Vec3 s = engine.camera().WorldToScreenPoint(world);
            return SDL_Point{int(s.x), engine.camera().screenHeight() - int(s.y)};
        };
        auto step = [&](float seconds) {
            for (float end = engine.time() + seconds; engine.time() < end && !engine.quitRequested();)
                engine.Step();
        };
        step(1.2f);
        SDL_Point ok = window(engine.FindObject("OkBtn")->position());
        swtest::PushMouse(SDL_MOUSEBUTTONDOWN, ok.x, ok.y);
        swtest::PushMouse(SDL_MOUSEBUTTONUP, ok.x, ok.y);
        step(1.5f);
        sw::SceneObject* item = engine.FindObject("Glue");
        ASSERT_NE(item, nullptr);
        SDL_Point from = window(item->position()), to = window({0, -2.4f, 0});
        // Down on the ingredient and already 60 px further before the frame reads its events.
        swtest::PushMouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
        swtest::PushMouse(SDL_MOUSEMOTION, from.x, from.y + 60);
        engine.Step();
        EXPECT_EQ(engine.pressedObject(), item) << "the flick missed the ingredient";
        for (int i = 1; i <= 20 && item->GetComponent<DragScene1>(); ++i) {
            swtest::PushMouse(SDL_MOUSEMOTION, from.x + (to.x - from.x) * i / 20,
                              from.y + (to.y - from.y) * i / 20);
            engine.Step();
        }
        swtest::PushMouse(SDL_MOUSEBUTTONUP, to.x, to.y);
        step(0.5f);
        recorder.Finish();
    }
    bool picked = false;
    for (auto& l : lines) picked = picked || l.ends_with(" Collide Item is =Glue");
    EXPECT_TRUE(picked);
    Recording rec;
    std::string error;
    ASSERT_TRUE(Recording::Load(path, rec, error)) << error;
    int presses = 0;
    for (auto& e : rec.events) presses += e.kind == Recording::Event::Press;
    EXPECT_EQ(presses, 1) << "the flick's press point is kept";

    swtest::AppOutcome replayed = swtest::RunApp("--replay '" + path + "'");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, lines);
    fs::remove_all(dir);
}

}  // namespace

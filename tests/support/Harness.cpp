/*
 * Drives one headless engine frame by frame on behalf of a test. Gestures set the pointer first
 * and then step, so that each press, move and release gets a frame of its own. World positions are
 * turned into screen points through the current camera at the moment of each call.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace swtest {

Harness::Harness(HarnessOptions o) {
    sw::EngineConfig cfg;
    cfg.assetsDir = o.assetsDir;
    cfg.prefsDir = o.prefsDir;
    cfg.memoryMb = o.memoryMb;
    cfg.seed = o.seed;
    cfg.strict = o.strict;
    cfg.headless = true;
    cfg.logToStdout = false;
    // Without a backend factory the engine is given a null backend.
    engine_ = std::make_unique<sw::Engine>(cfg, o.backend ? o.backend() : nullptr);
    engine_->setInputOverride(true);
    if (o.echoLog)
        engine_->onLog = [this](const std::string& s) {
            std::printf("%.3f %s\n", double(engine_->time()), s.c_str());
        };
}

Harness::~Harness() = default;

bool Harness::Load(const std::string& scene) {
    bool ok = engine_->LoadSceneNow(scene);
    EXPECT_TRUE(ok) << engine_->firstError();
    return ok;
}

bool Harness::LoadText(const std::string& json, const std::string& name) {
    bool ok = engine_->LoadSceneFromText(name, json, name + ".json");
    EXPECT_TRUE(ok) << engine_->firstError();
    return ok;
}

void Harness::Frames(int n) {
    // A quit request ends the loop, so fewer than n frames may run.
    for (int i = 0; i < n && !engine_->quitRequested(); ++i) engine_->Step();
}

void Harness::Run(float seconds) {
    float end = engine_->time() + seconds;
    // A frame whose game time does not advance (time scale 0) still counts real time.
    float realEnd = engine_->realTime() + seconds;
    // Whichever clock arrives first ends the run. The 1e-5 absorbs rounding in the summed frame
    // times, which could otherwise cost one frame too many.
    while (engine_->time() < end - 1e-5f && engine_->realTime() < realEnd - 1e-5f &&
           !engine_->quitRequested())
        engine_->Step();
}

static sw::Vec2 ToScreen(sw::Vec3 world) {
    sw::Vec3 s = sw::Engine::Get().camera().WorldToScreenPoint(world);
    return {s.x, s.y};
}

void Harness::PointerAt(sw::Vec3 world, bool held) {
    engine_->InjectPointer(ToScreen(world), held);
}

void Harness::Tap(sw::Vec3 world) {
    PointerAt(world, true);
    engine_->Step();
    PointerAt(world, false);
    engine_->Step();
}

void Harness::TapObject(const std::string& name) {
    sw::SceneObject* o = engine_->FindObject(name);
    // A failed assertion leaves only this method; the calling test carries on with the failure
    // recorded.
    ASSERT_NE(o, nullptr) << "no active object " << name;
    Tap(o->position());
}

void Harness::Drag(sw::Vec3 from, sw::Vec3 to, int steps) {
    PointerAt(from, true);
    engine_->Step();
    // With 20 steps from x = 0 to x = 10 the first move lands on 0.5 and the last on 10, so the
    // release happens where the pointer already is. The whole drag takes 22 frames.
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        PointerAt(from + (to - from) * t, true);
        engine_->Step();
    }
    PointerAt(to, false);
    engine_->Step();
}

void Harness::BackKey() {
    engine_->InjectBackKey();
    engine_->Step();
}

bool Harness::Logged(const std::string& line) const {
    return CountLogged(line) > 0;
}

int Harness::CountLogged(const std::string& line) const {
    return int(std::count(log().begin(), log().end(), line));
}

}  // namespace swtest

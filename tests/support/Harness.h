#pragma once
// A headless engine for tests: real content, strict lookups, fixed 1/60 s frames, and
// input given in world coordinates as a player's finger would give it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Api.h"
#include "platform/Engine.h"

namespace swtest {

struct HarnessOptions {
    std::string assetsDir = SW_ASSETS_DIR;
    std::string prefsDir;  // empty: in memory
    int memoryMb = 4096;
    unsigned seed = 1;
    bool strict = true;
    bool echoLog = false;  // print log lines while the test runs
    // The platform under the engine (default: none, headless); e.g. one that records opened links.
    std::function<std::unique_ptr<sw::Backend>()> backend;
};

class Harness {
public:
    explicit Harness(HarnessOptions o = {});
    ~Harness();
    sw::Engine& engine() { return *engine_; }

    // Loads a scene from assets/scenes now; fails the test on a content error.
    bool Load(const std::string& scene);
    // Loads scene content from text (fixtures written inside tests).
    bool LoadText(const std::string& json, const std::string& name = "fixture");

    void Frames(int n);
    // Steps frames until `seconds` of game time have passed.
    void Run(float seconds);
    // Steps until the predicate holds or `limit` seconds pass; true if it held.
    template <class F>
    bool RunUntil(F pred, float limit) {
        float end = engine_->time() + limit;
        while (!pred()) {
            if (engine_->time() >= end || engine_->quitRequested()) return pred();
            engine_->Step();
        }
        return true;
    }

    // Pointer in world coordinates (x, y in the camera plane).
    void PointerAt(sw::Vec3 world, bool held);
    void Tap(sw::Vec3 world);
    void TapObject(const std::string& name);
    // Press at `from`, move in steps to `to` while held, release there.
    void Drag(sw::Vec3 from, sw::Vec3 to, int steps = 20);
    void BackKey();

    // Log lines since the harness started (or since ClearLog).
    const std::vector<std::string>& log() const { return engine_->logLines(); }
    bool Logged(const std::string& line) const;
    int CountLogged(const std::string& line) const;

    sw::SceneObject* Find(const std::string& name) const { return engine_->FindObject(name); }

private:
    std::unique_ptr<sw::Engine> engine_;
};

}  // namespace swtest

#pragma once
// Scene loads: a load asked for during a frame happens at its end; `--until` counts the asks;
// the old scene ends room by room before the new one is read (platform/SceneLoader.cpp reads
// the files).
#include <string>

namespace sw {

class Engine;

class SceneLoading {
public:
    explicit SceneLoading(Engine& engine) : engine_(engine) {}

    void Request(const std::string& name);
    void Request(int buildIndex);
    // Counts an ask for `name`; true when it is the one the run stops at (logged, run ended).
    bool StopsAt(const std::string& name);
    bool requested() const { return loadRequested_; }
    const std::string& requestedScene() const { return requested_; }
    int loads() const { return sceneLoads_; }

    // The load asked for in this frame (its end phase).
    void PerformRequested();
    bool LoadNow(const std::string& name);
    // Every room lets go of the scene's objects; kept objects stay.
    void Unload();

private:
    Engine& engine_;
    std::string requested_;
    bool loadRequested_ = false;
    int sceneLoads_ = 0;
    int untilAsks_ = 0;
};

}  // namespace sw

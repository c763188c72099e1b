#include "platform/SceneLoading.h"

#include <fmt/format.h>

#include "platform/Engine.h"

namespace sw {

void SceneLoading::Request(const std::string& name) {
    if (StopsAt(name)) return;
    requested_ = name;
    loadRequested_ = true;
}

bool SceneLoading::StopsAt(const std::string& name) {
    const EngineConfig& config = engine_.config();
    if (config.untilScene.empty() || name != config.untilScene) return false;
    if (++untilAsks_ < config.untilVisit) return false;
    engine_.Log("scene " + name + " asked for");
    engine_.Quit(0, "reached scene " + name);
    return true;
}

void SceneLoading::Request(int buildIndex) {
    const auto& list = engine_.buildList();
    if (buildIndex < 0 || std::size_t(buildIndex) >= list.size()) {
        engine_.ContentError(fmt::format("scene {}: build index {} is not in the build list",
                                         engine_.sceneName(), buildIndex));
        return;
    }
    Request(list[std::size_t(buildIndex)]);
}

void SceneLoading::PerformRequested() {
    loadRequested_ = false;
    std::string name = requested_;
    LoadNow(name);
    if (!engine_.quitRequested()) engine_.backend().SceneLoaded(engine_);
}

bool SceneLoading::LoadNow(const std::string& name) {
    Unload();
    engine_.sceneName_ = name;
    bool ok = engine_.LoadSceneFile(name);
    ++sceneLoads_;
    if (ok) engine_.Log("scene " + name);
    return ok;
}

void SceneLoading::Unload() {
    Engine& e = engine_;
    // A hold ends with the scene, without its release: nothing may run on the old scene.
    e.pointer_.CancelPress();
    // Each scene starts looking from the middle unless a camera mount of its own moves it.
    e.camera_.position = Camera{}.position;
    e.graph_.EndScene();
    e.scheduler_.OnSceneUnload();
    e.contacts_.OnSceneUnload();
    e.graph_.FreeScene();
    if (!e.cameraMount_) e.camera_.position = Camera{}.position;
}

}  // namespace sw

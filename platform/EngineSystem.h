#pragma once

namespace sw {

// Something the engine updates every frame in the systems phase (tweens, animators, ...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void Update(float dt, float unscaledDt) = 0;
    // The scene is unloading: drop everything whose object is not kept (see Engine::Kept).
    virtual void OnSceneUnload() {}
};

}  // namespace sw

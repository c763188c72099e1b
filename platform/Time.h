#pragma once
namespace sw {
// Game time (scaled) and real time, both in seconds. Read from any hook.
struct Time {
    static float deltaTime();          // this frame's game-time step (0 while the time scale is 0)
    static float unscaledDeltaTime();  // this frame's real step
    static float time();               // game time since start
    static float realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float s);
    static int frameCount();
};
}  // namespace sw

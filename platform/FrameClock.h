#pragma once
// The engine's clocks, advanced once per frame: game time runs at the time scale, real time
// and the frames stepped (also in the background or paused) do not.
namespace sw {

struct FrameClock {
    float time = 0, realTime = 0, dt = 0, udt = 0, timeScale = 1;
    double stepped = 0;  // seconds of every frame stepped, in the background or paused too
    int frame = 0;
    double lastNow = -1;  // the backend clock at the last real-time step
};

}  // namespace sw

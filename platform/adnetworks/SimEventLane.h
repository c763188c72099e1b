#pragma once
// How the simulated first network raises an event: on a thread of its own (as real clients
// do), on the main thread, or (a setting) straight away on the calling thread.
//
// Whichever lane, an event raised in a frame has been raised, and the adapter's hand-over to
// the main thread queued, by the end of that frame's systems phase: the thread is waited for
// there. So the frame an event reaches the game does not hang on how the threads ran, and a
// windowed recording replays headless line for line. Headless runs raise on the main thread,
// through the same hand-over path, so one seed gives one run.
#include <functional>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/adnetworks/AdEventThread.h"
#include "platform/adnetworks/SimulatedAdSettings.h"

namespace sw::ads {

class SimEventLane : public EngineSystem {
public:
    enum class Mode { Thread, MainThread, Caller };
    // Thread in a window, MainThread headless (unless the settings ask for the thread there
    // too), Caller when the settings turn the thread off.
    static Mode ModeFor(const SimulatedAdSettings& settings, bool headless);

    // Registers with the engine: create it after the network's core, so it runs after it.
    explicit SimEventLane(Mode mode);
    ~SimEventLane() override;
    SimEventLane(const SimEventLane&) = delete;
    SimEventLane& operator=(const SimEventLane&) = delete;

    Mode mode() const { return mode_; }
    void Raise(std::function<void()> fn);
    void Update(float dt, float unscaledDt) override;

private:
    Mode mode_;
    Engine* engine_;
    std::unique_ptr<AdEventThread> thread_;
    bool posted_ = false;
    std::vector<std::function<void()>> raised_, running_;
};

}  // namespace sw::ads

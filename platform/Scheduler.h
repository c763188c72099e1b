#pragma once
// What runs later on the main thread: delayed calls by method name, routines waiting on game
// or real time, the systems ticked every frame (tweens, animators, ...) and callbacks posted
// from other threads. Everything a component left here ends with it.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Routine.h"

namespace sw {

class Engine;
class Component;
struct FrameClock;

class Scheduler {
public:
    Scheduler(Engine& engine, const FrameClock& clock);

    void Schedule(Component* owner, const std::string& method, float delay);
    void CancelInvokes(Component* owner);
    void StartRoutine(Component* owner, Routine r);
    void StopRoutines(Component* owner);
    void ResumeAfter(Routine::Handle h, float seconds, bool realTime);
    std::size_t pendingCalls() const;

    void Post(std::function<void()> fn);
    void AddSystem(EngineSystem* s);
    void RemoveSystem(EngineSystem* s);
    void AdoptSystem(std::unique_ptr<EngineSystem> s);

    // The frame's phases: due calls and routines, the systems, the posted callbacks.
    void RunDue();
    void RunSystems(float dt, float unscaledDt);
    void RunPosted();

    // The scene is going: the systems drop theirs, and every call and routine of an owner
    // that is not kept ends.
    void OnSceneUnload();
    // The engine goes: every routine left ends.
    void DestroyRoutines();

private:
    struct Call {
        Component* owner;
        std::string method;
        float due;
    };
    struct Wake {
        Component* owner;
        Routine::Handle h;
        float due;
        bool real;
        bool started;
    };
    void ResumeRoutine(Wake& w);

    Engine& engine_;
    const FrameClock& clock_;
    std::vector<Call> calls_, callsDue_;
    std::vector<Wake> wakes_, wakesDue_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::function<void()>> queue_, queueRun_;
    mutable std::mutex queueMutex_;
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;  // last: freed first
};

}  // namespace sw

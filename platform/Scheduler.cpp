#include "platform/Scheduler.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "platform/Engine.h"
#include "platform/FrameClock.h"
#include "platform/Registry.h"

namespace sw {

namespace {
bool OwnerLive(const Component* c) {
    return c && !c->destroyed() && !c->object().destroyed();
}
}  // namespace

Scheduler::Scheduler(Engine& engine, const FrameClock& clock) : engine_(engine), clock_(clock) {
    calls_.reserve(256);
    wakes_.reserve(256);
    wakesDue_.reserve(256);
}

void Scheduler::Schedule(Component* owner, const std::string& method, float delay) {
    if (!owner->type() || !owner->type()->findMethod(method)) {
        engine_.ContentError(fmt::format("scene {}: object \"{}\": no method \"{}\" on {}",
                                         engine_.sceneName(), owner->object().name(), method,
                                         owner->typeName()));
        return;
    }
    calls_.push_back({owner, method, clock_.time + std::max(0.0f, delay)});
}

void Scheduler::CancelInvokes(Component* owner) {
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(), [owner](const Call& c) { return c.owner == owner; }),
        calls_.end());
    // Calls already taken as due this frame, not yet run.
    for (auto& c : callsDue_)
        if (c.owner == owner) c.owner = nullptr;
}

void Scheduler::StartRoutine(Component* owner, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return;
    h.promise().owner = owner;
    Wake w{owner, h, clock_.time, false, true};
    ResumeRoutine(w);
}

void Scheduler::ResumeRoutine(Wake& w) {
    Routine::Handle h = w.h;
    h.resume();  // runs to its next wait, which re-registers through ResumeAfter
    if (h.done()) h.destroy();
}

void Scheduler::ResumeAfter(Routine::Handle h, float seconds, bool realTime) {
    Component* owner = h.promise().owner;
    float due = (realTime ? clock_.realTime : clock_.time) + std::max(0.0f, seconds);
    wakes_.push_back({owner, h, due, realTime, true});
}

void Scheduler::StopRoutines(Component* owner) {
    // Also the ones waking later this frame; the routine running now is in neither list.
    for (auto* list : {&wakes_, &wakesDue_})
        for (auto& w : *list)
            if (w.owner == owner && w.h) {
                w.h.destroy();
                w.h = {};
            }
}

std::size_t Scheduler::pendingCalls() const {
    std::size_t n = calls_.size();
    for (auto& w : wakes_)
        if (w.h) ++n;
    return n;
}

void Scheduler::RunDue() {
    const float time = clock_.time;
    // Delayed calls: take the due ones first, so calls they schedule wait for the next frame.
    callsDue_.clear();
    auto notDue = std::stable_partition(calls_.begin(), calls_.end(),
                                        [time](const Call& c) { return c.due > time + 1e-6f; });
    std::move(notDue, calls_.end(), std::back_inserter(callsDue_));
    calls_.erase(notDue, calls_.end());
    for (auto& c : callsDue_)
        if (OwnerLive(c.owner) && !engine_.quitRequested()) c.owner->Call(c.method);
    callsDue_.clear();
    wakesDue_.clear();
    for (std::size_t i = 0; i < wakes_.size();) {
        Wake& w = wakes_[i];
        if (!w.h) {
            wakes_[i] = wakes_.back();
            wakes_.pop_back();
            continue;
        }
        float now = w.real ? clock_.realTime : clock_.time;
        if (w.due <= now + 1e-6f) {
            wakesDue_.push_back(w);
            wakes_[i] = wakes_.back();
            wakes_.pop_back();
        } else {
            ++i;
        }
    }
    for (auto& due : wakesDue_) {
        // Taken out of the list before it runs: a stop from here on cannot reach it twice.
        Wake w = due;
        due.h = {};
        if (!w.h) continue;  // stopped by a routine or call earlier this frame
        if (!OwnerLive(w.owner)) {
            w.h.destroy();
            continue;
        }
        // A routine on an inactive object waits until the object is active again.
        if (!w.owner->object().activeInHierarchy()) {
            wakes_.push_back(w);
            continue;
        }
        ResumeRoutine(w);
    }
}

void Scheduler::RunSystems(float dt, float unscaledDt) {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update(dt, unscaledDt);
}

void Scheduler::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Scheduler::RunPosted() {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queueRun_.swap(queue_);
    }
    for (auto& fn : queueRun_) fn();
    queueRun_.clear();
}

void Scheduler::AddSystem(EngineSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void Scheduler::RemoveSystem(EngineSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

void Scheduler::AdoptSystem(std::unique_ptr<EngineSystem> s) {
    AddSystem(s.get());
    ownedSystems_.push_back(std::move(s));
}

void Scheduler::OnSceneUnload() {
    for (auto* s : systems_) s->OnSceneUnload();
    // Pending calls and routines of everything that is not kept end here.
    calls_.erase(std::remove_if(
                     calls_.begin(), calls_.end(),
                     [](const Call& c) { return !OwnerLive(c.owner) || !Engine::Kept(&c.owner->object()); }),
                 calls_.end());
    for (auto& w : wakes_)
        if (w.h && (!OwnerLive(w.owner) || !Engine::Kept(&w.owner->object()))) {
            w.h.destroy();
            w.h = {};
        }
    wakes_.erase(std::remove_if(wakes_.begin(), wakes_.end(), [](const Wake& w) { return !w.h; }),
                 wakes_.end());
}

void Scheduler::DestroyRoutines() {
    for (auto& w : wakes_)
        if (w.h) w.h.destroy();
    wakes_.clear();
}

}  // namespace sw

/*
 * Passes event callbacks on by one of three routes, fixed at construction. Raise hands a callback
 * over, and Update, once a frame, finishes what was handed over. The bookkeeping has no lock, so
 * both belong on the same thread.
 */
#include "platform/adnetworks/SimEventLane.h"

namespace sw::ads {

SimEventLane::Mode SimEventLane::ModeFor(const SimulatedAdSettings& settings, bool headless) {
    if (!settings.eventThread) return Mode::Caller;
    return headless && !settings.eventThreadHeadless ? Mode::MainThread : Mode::Thread;
}

SimEventLane::SimEventLane(Mode mode) : mode_(mode), engine_(&Engine::Get()) {
    if (mode_ == Mode::Thread) thread_ = std::make_unique<AdEventThread>();
    engine_->AddSystem(this);
}

SimEventLane::~SimEventLane() {
    // Unregistered before the thread goes, so no Update can reach a lane half taken down.
    if (Engine::Exists() && &Engine::Get() == engine_) engine_->RemoveSystem(this);
    thread_.reset();  // joins; what it still held is dropped
}

void SimEventLane::Raise(std::function<void()> fn) {
    switch (mode_) {
        case Mode::Thread:
            thread_->Post(std::move(fn));
            posted_ = true;
            break;
        case Mode::MainThread:
            raised_.push_back(std::move(fn));
            break;
        case Mode::Caller:
            fn();
            break;
    }
}

void SimEventLane::Update(float, float) {
    if (thread_ && posted_) {
        posted_ = false;
        thread_->Drain();
    }
    if (raised_.empty()) return;
    // Events raised by these wait for the next frame.
    running_.swap(raised_);
    // Raise adds to raised_, not running_, so a callback may raise another event without
    // disturbing this loop.
    for (auto& fn : running_) fn();
    running_.clear();
}

}  // namespace sw::ads

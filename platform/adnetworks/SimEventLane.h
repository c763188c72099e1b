#pragma once
// How the simulated first network raises an event: on its own thread, or (a setting)
// straight away on the calling thread.
#include <functional>
#include <memory>

#include "platform/adnetworks/AdEventThread.h"

namespace sw::ads {

class SimEventLane {
public:
    explicit SimEventLane(bool ownThread) {
        if (ownThread) thread_ = std::make_unique<AdEventThread>();
    }
    void Raise(std::function<void()> fn) {
        if (thread_)
            thread_->Post(std::move(fn));
        else
            fn();
    }

private:
    std::unique_ptr<AdEventThread> thread_;
};

}  // namespace sw::ads

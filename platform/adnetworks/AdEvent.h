#pragma once
// An event of the first ad network: handlers take the sender and the event's arguments.
// The network may raise it on any thread, from several threads at once; subscribing is
// safe meanwhile. Handlers run on the raising thread and must not touch game state.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sw::ads {

template <class Args>
class AdEvent {
public:
    using Handler = std::function<void(const void* sender, const Args& args)>;

    void Subscribe(Handler h) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto next = std::make_shared<std::vector<Handler>>(handlers_ ? *handlers_ : std::vector<Handler>{});
        next->push_back(std::move(h));
        handlers_ = std::move(next);
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.reset();
    }
    std::size_t count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return handlers_ ? handlers_->size() : 0;
    }
    // Calls every handler subscribed so far, outside the lock (a handler may subscribe).
    void Raise(const void* sender, const Args& args) const {
        std::shared_ptr<const std::vector<Handler>> snapshot;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            snapshot = handlers_;
        }
        if (!snapshot) return;
        for (auto& h : *snapshot) h(sender, args);
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const std::vector<Handler>> handlers_;
};

}  // namespace sw::ads

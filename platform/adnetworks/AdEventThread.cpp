#include "platform/adnetworks/AdEventThread.h"

namespace sw::ads {

AdEventThread::AdEventThread() : thread_([this] { Run(); }) {}

AdEventThread::~AdEventThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    cv_.notify_one();
    doneCv_.notify_all();
    thread_.join();
}

void AdEventThread::Post(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(fn));
        ++posted_;
    }
    cv_.notify_one();
}

void AdEventThread::Drain() {
    if (onThisThread()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t target = posted_;
    doneCv_.wait(lock, [&] { return stop_ || done_ >= target; });
}

void AdEventThread::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;  // events still queued at shutdown are dropped
        auto fn = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        fn();
        lock.lock();
        ++done_;
        doneCv_.notify_all();
    }
}

}  // namespace sw::ads

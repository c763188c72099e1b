/*
 * Runs posted functions one at a time, in order, on a thread of its own. Post fills the queue, Run
 * empties it, and Drain waits on the two counters. A global list lets a pause reach each live
 * thread; where both locks are needed, the global one is taken first.
 */
#include "platform/adnetworks/AdEventThread.h"

#include <vector>

namespace sw::ads {

namespace {
// The threads alive, so that a pause reaches each; a thread made while paused starts paused.
std::mutex g_allMutex;
std::vector<AdEventThread*> g_all;
bool g_allPaused = false;
}  // namespace

AdEventThread::AdEventThread() {
    // Held across reading the flag and joining the list, so a pause cannot slip in between and
    // miss this thread.
    std::lock_guard<std::mutex> all(g_allMutex);
    paused_ = g_allPaused;
    g_all.push_back(this);
    thread_ = std::thread([this] { Run(); });
}

void AdEventThread::SetAllPaused(bool paused) {
    std::lock_guard<std::mutex> all(g_allMutex);
    g_allPaused = paused;
    for (AdEventThread* t : g_all) {
        {
            std::lock_guard<std::mutex> lock(t->mutex_);
            t->paused_ = paused;
        }
        t->cv_.notify_one();
    }
}

bool AdEventThread::allPaused() {
    std::lock_guard<std::mutex> all(g_allMutex);
    return g_allPaused;
}

AdEventThread::~AdEventThread() {
    {
        std::lock_guard<std::mutex> all(g_allMutex);
        // Leaves the list first, so SetAllPaused can no longer reach an object being torn down.
        std::erase(g_all, this);
    }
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
    // With 7 posted and 5 done, this waits for done_ to reach 7; later posts do not prolong it.
    const std::uint64_t target = posted_;
    doneCv_.wait(lock, [&] { return stop_ || done_ >= target; });
}

void AdEventThread::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        cv_.wait(lock, [this] { return stop_ || (!paused_ && !queue_.empty()); });
        if (stop_) return;  // events still queued at shutdown are dropped
        auto fn = std::move(queue_.front());
        queue_.pop_front();
        // Unlocked during the call, so fn may itself call Post.
        lock.unlock();
        fn();
        lock.lock();
        ++done_;
        doneCv_.notify_all();
    }
}

}  // namespace sw::ads

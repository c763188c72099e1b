#pragma once
// A thread of an ad network's own, on which it raises its events (as real clients do).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sw::ads {

class AdEventThread {
public:
    AdEventThread();
    ~AdEventThread();  // drops what is still queued, then joins
    AdEventThread(const AdEventThread&) = delete;
    AdEventThread& operator=(const AdEventThread&) = delete;
    void Post(std::function<void()> fn);
    // Returns once everything posted before has run (not from the thread itself).
    void Drain();
    bool onThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    // Every network's thread holds its events while the app is in the background.
    static void SetAllPaused(bool paused);
    static bool allPaused();

private:
    void Run();
    std::mutex mutex_;
    std::condition_variable cv_, doneCv_;
    std::deque<std::function<void()>> queue_;
    std::uint64_t posted_ = 0, done_ = 0;
    bool stop_ = false;
    bool paused_ = false;
    std::thread thread_;
};

}  // namespace sw::ads

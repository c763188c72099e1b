#pragma once
// Completions found during a system's pass, run after it so they can start, stop or reload
// freely. Once one of them unloads the scene, the rest are dropped.
#include <cstddef>
#include <utility>
#include <vector>

namespace sw {

template <class Entry>
class CompletionQueue {
public:
    CompletionQueue() { due_.reserve(64); }
    void Add(Entry e) { due_.push_back(std::move(e)); }
    // From the system's OnSceneUnload.
    void SceneUnloaded() { ++unloads_; }
    template <class Run>
    void RunAll(Run run) {
        const int unloads = unloads_;
        for (std::size_t i = 0; i < due_.size() && unloads_ == unloads; ++i) run(due_[i]);
        due_.clear();
    }

private:
    std::vector<Entry> due_;
    int unloads_ = 0;
};

}  // namespace sw

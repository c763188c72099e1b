/*
 * Keeps callbacks in subscription order, under rising tokens that Clear does not reset.
 */
#include "core/RewardCallbacks.h"

#include <algorithm>

int RewardCallbacks::Subscribe(Callback cb) {
    int token = next_++;
    entries_.emplace_back(token, std::move(cb));
    return token;
}

void RewardCallbacks::Unsubscribe(int token) {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [token](auto& e) { return e.first == token; }),
        entries_.end());
}

void RewardCallbacks::Invoke(const std::string& reward) const {
    // Looping over a copy lets callbacks change entries_; one removed meanwhile is still called.
    auto copy = entries_;
    for (auto& [token, cb] : copy)
        if (cb) cb(reward);
}

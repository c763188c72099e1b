#pragma once
// A list of callbacks that each receive the name of a granted reward.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class RewardCallbacks {
public:
    using Callback = std::function<void(const std::string&)>;
    // Returns a token for Unsubscribe.
    int Subscribe(Callback cb);
    void Unsubscribe(int token);
    bool empty() const { return entries_.empty(); }
    std::size_t count() const { return entries_.size(); }
    // Calls every subscriber; one may unsubscribe itself meanwhile.
    void Invoke(const std::string& reward) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<std::pair<int, Callback>> entries_;
    int next_ = 1;
};

#pragma once
// Where the ad layer announces that a reward was earned for a placement ("UnlockSlime",
// "x2"), and where the scenes that act on one listen. The ad layer knows none of them.
#include <string>

#include "core/RewardCallbacks.h"

class EarnedRewards {
public:
    // Returns a token for Unsubscribe.
    static int Subscribe(RewardCallbacks::Callback listener);
    static void Unsubscribe(int token);
    // Calls every listener with the placement's reward name.
    static void Raise(const std::string& placement);
    static std::size_t listeners();

private:
    static RewardCallbacks& List();
};

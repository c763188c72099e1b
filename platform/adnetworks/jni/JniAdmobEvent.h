#pragma once
// One answer of the first network, as it travels from a Java thread to the main thread.
#include <cstdint>
#include <string>

namespace sw::ads {

struct JniAdmobEvent {
    enum class Kind { Initialized, Loaded, FailedToLoad, Showed, FailedToShow, EarnedReward, Dismissed };
    Kind kind = Kind::Initialized;
    int ad = 0;
    std::int64_t ticket = 0;  // the call it answers
    std::string text;         // the failure's message or the reward's type
    double amount = 0;
};

}  // namespace sw::ads

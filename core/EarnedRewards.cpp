/*
 * Forwards subscriptions and announcements to one callback list shared by the whole process.
 */
#include "core/EarnedRewards.h"

RewardCallbacks& EarnedRewards::List() {
    // Built on first use, so callers need no set-up order.
    static RewardCallbacks list;
    return list;
}

int EarnedRewards::Subscribe(RewardCallbacks::Callback listener) {
    return List().Subscribe(std::move(listener));
}

void EarnedRewards::Unsubscribe(int token) {
    List().Unsubscribe(token);
}

void EarnedRewards::Raise(const std::string& placement) {
    if (!List().empty()) List().Invoke(placement);
}

std::size_t EarnedRewards::listeners() {
    return List().count();
}

#include "interaction/DragNotification.h"

#include <algorithm>

int DragNotification::Subscribe(Callback cb) {
    int token = nextToken_++;
    subscribers_.push_back({token, std::move(cb)});
    return token;
}

void DragNotification::Unsubscribe(int token) {
    std::erase_if(subscribers_, [token](const Entry& e) { return e.token == token; });
}

void DragNotification::Raise() {
    // A copy, so a callback may subscribe or unsubscribe while it runs.
    auto current = subscribers_;
    for (auto& e : current) e.cb();
}

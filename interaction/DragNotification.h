#pragma once
#include <functional>
#include <vector>

// A parameterless notification of a draggable item. Subscribers are called in the order
// they subscribed; only the item's drag mechanic raises it.
class DragNotification {
public:
    using Callback = std::function<void()>;
    // Returns the token that unsubscribes this callback.
    int Subscribe(Callback cb);
    void Unsubscribe(int token);
    bool empty() const { return subscribers_.empty(); }

private:
    friend class DragCarrier;
    void Raise();

    struct Entry {
        int token;
        Callback cb;
    };
    std::vector<Entry> subscribers_;
    int nextToken_ = 1;
};

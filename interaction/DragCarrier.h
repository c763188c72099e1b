#pragma once
#include "interaction/DragNotification.h"
#include "platform/Math.h"

namespace sw {
class SceneObject;
}

// The press, drag and release mechanic every draggable item shares: the pointer offset
// taken at press, the carry in the plane z = 0, the cursor and the three notifications.
// The item's component runs its own press and release actions between the steps.
class DragCarrier {
public:
    DragNotification ActionDownEvent;
    DragNotification ActionMoveEvent;
    DragNotification ActionUpEvent;

    // Press: offset := item position minus the pointer's world point.
    void Press(const sw::SceneObject& item);
    void PressDone() { ActionDownEvent.Raise(); }
    // Every frame while held: the item follows the pointer at z = 0.
    void Follow(sw::SceneObject& item);
    // Release: the cursor is shown again.
    void Release();
    void ReleaseDone() { ActionUpEvent.Raise(); }

    sw::Vec3 offset() const { return offset_; }

private:
    sw::Vec3 offset_;
};

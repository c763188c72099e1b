#pragma once
#include "interaction/DraggedItem.h"
#include "interaction/ItemLift.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

// A draggable component that lifts its item while held and puts it back where it stood
// when let go outside every zone. `Variant` adds its filter (Matches) and what it shows
// and hides: OnLifted after the lift, before the click; OnPutBack after the return.
template <class Variant>
class ReturningDrag : public DraggedItem<Variant> {
public:
    sw::Vec3 pos;       // world position at start; the release puts the item back there
    int sortOrder = 0;  // sorting order at start; the release restores it

    void Start() override { ItemLift::Remember(this->object(), pos, sortOrder); }
    // Places the pointing arrow "Arrow" at (pX, pY, 0) and restarts its bobbing there.
    void downArrow(float pX, float pY) { ItemLift::PlaceArrow(pX, pY); }

    void PressActions() {
        ItemLift::Lift(this->object());
        static_cast<Variant&>(*this).OnLifted();
        ItemLift::Click();
    }
    void ReleaseActions() {
        ItemLift::PutBack(this->object(), pos, sortOrder);
        static_cast<Variant&>(*this).OnPutBack();
    }
};

#pragma once
#include "interaction/DragCarrier.h"
#include "platform/Component.h"
#include "platform/Math.h"

// An ingredient of step 1: lifted with the pointing arrow below the belt while held,
// back to its place when let go anywhere but on the belt.
class DragScene1 : public sw::Component {
public:
    sw::Vec3 pos;
    int sortOrder = 0;

    void Start() override;
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;
    void downArrow(float pX, float pY);
    DragCarrier& carrier() { return carrier_; }

private:
    bool Picked() const;
    DragCarrier carrier_;
};

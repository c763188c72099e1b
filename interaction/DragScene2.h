#pragma once
#include "interaction/DragCarrier.h"
#include "platform/Component.h"
#include "platform/Math.h"

// The opened bottle of step 2: "Arrow2" points at the bowl while it is held; let go
// anywhere but over the bowl, it goes back onto the belt.
class DragScene2 : public sw::Component {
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
    bool IsBottle() const;
    DragCarrier carrier_;
};

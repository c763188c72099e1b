#pragma once
#include "interaction/DragCarrier.h"
#include "platform/Component.h"
#include "platform/Math.h"

// Step 7: the bottle on the belt (carried into the box, its lid drawn just above it) and
// the closed box (carried onto the bus). Either goes back when let go elsewhere.
class DragScene7 : public sw::Component {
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
    enum class Kind { Other, Bottle, Box };
    Kind Which() const;
    void PressBottle();
    void PressBox();
    void ReleaseBottle();
    void ReleaseBox();
    DragCarrier carrier_;
};

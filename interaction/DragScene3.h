#pragma once
#include <string>

#include "interaction/DragCarrier.h"
#include "platform/Component.h"
#include "platform/Math.h"

// The chosen colour bottle of step 3: while held, the arrow of the inlet of the current
// pour replaces "Arrow2"; let go anywhere but over that inlet, it goes back.
class DragScene3 : public sw::Component {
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
    bool IsChosenBottle() const;
    // "Arrow3" for the first pour, "Arrow4" for the second, none otherwise.
    static std::string ZoneArrow();
    DragCarrier carrier_;
};

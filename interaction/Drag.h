#pragma once
#include "interaction/DragCarrier.h"
#include "platform/Component.h"

// A plain draggable item: it follows the finger and stays where it is let go.
class Drag : public sw::Component {
public:
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;
    DragCarrier& carrier() { return carrier_; }

private:
    DragCarrier carrier_;
};

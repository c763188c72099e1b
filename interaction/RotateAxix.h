#pragma once
#include "platform/Component.h"

// Turns its object about the world z axis with the finger, around the object's centre.
class RotateAxix : public sw::Component {
public:
    float baseAngle = 0;  // pointer angle minus the right axis's angle at the press

    void OnPointerDown() override;
    void OnPointerDrag() override;

private:
    // Direction from the object's centre to the pointer on screen, in degrees.
    float PointerAngle() const;
};

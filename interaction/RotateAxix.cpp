/*
 * Turns the object by pointer drag: the press stores the angle between pointer and object, and
 * each drag subtracts it, so the object doesn't jump.
 */
#include "interaction/RotateAxix.h"

#include <cmath>

#include "platform/Api.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Registry.h"

SW_COMPONENT(RotateAxix) {
    t.field("baseAngle", &RotateAxix::baseAngle);
}

float RotateAxix::PointerAngle() const {
    sw::Vec3 s = sw::MainCamera().WorldToScreenPoint(object().position());
    sw::Vec2 p = sw::Input::mousePosition();
    return sw::Atan2(p.y - s.y, p.x - s.x) * sw::kRad2Deg;
}

void RotateAxix::OnPointerDown() {
    sw::Log("123");
    sw::Vec3 r = object().right();
    // Pointer at 90, right axis at 30: baseAngle is 60, and dragging to 120 turns the object to
    // 60.
    baseAngle = PointerAngle() - sw::Atan2(r.y, r.x) * sw::kRad2Deg;
}

void RotateAxix::OnPointerDrag() {
    object().setRotation(sw::Quat::AngleAxis(PointerAngle() - baseAngle, {0, 0, 1}));
}

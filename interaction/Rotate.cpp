/*
 * Takes the object's angles once at start, then writes all three back each frame, overriding other
 * changes to its rotation.
 */
#include "interaction/Rotate.h"

#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

SW_COMPONENT(Rotate) {
    t.field("angle", &Rotate::angle);
}

void Rotate::Start() {
    angle = object().eulerAngles();
}

void Rotate::Update() {
    angle.y += sw::Time::deltaTime() * 100.0f;
    object().setEulerAngles(angle);
}

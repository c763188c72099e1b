/*
 * Moves the object a little each frame, scaled by frame time; direction is not normalised, so
 * speed 2 with direction 3 gives 6 units per second.
 */
#include "interaction/ScrollScript.h"

#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

SW_COMPONENT(ScrollScript) {
    t.field("speed", &ScrollScript::speed).field("direction", &ScrollScript::direction);
}

void ScrollScript::Update() {
    float dt = sw::Time::deltaTime();
    object().Translate({speed.x * direction.x * dt, speed.y * direction.y * dt, 0});
}

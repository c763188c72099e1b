/*
 * Each helper fills an argument struct and starts one hash tween on the object it is given.
 */
#include "interaction/MotionTweens.h"

#include "platform/SceneObject.h"
#include "platform/tween/HashTween.h"

void MotionTweens::Bob(sw::SceneObject& o, float dx, float dy) {
    sw::Vec3 p = o.position();
    sw::MoveToArgs a;
    // The target is fixed from the position at the time of the call, so calling this again in
    // mid-swing aims from wherever the object then stands.
    a.position = sw::Vec3{p.x + dx, p.y + dy, 0};
    a.time = 0.5f;
    a.easeType = sw::Ease::OutSine;
    a.loopType = sw::LoopType::PingPong;
    sw::HashTween::MoveTo(&o, a);
}

void MotionTweens::TurnZ(sw::SceneObject& o, float z, float speed, sw::LoopType loop) {
    sw::RotateToArgs a;
    a.z = z;
    a.speed = speed;
    a.easeType = sw::Ease::Linear;
    a.loopType = loop;
    sw::HashTween::RotateTo(&o, a);
}

void MotionTweens::TiltThenTurnZ(sw::SceneObject& o, float z, float speed, sw::LoopType loop) {
    o.RotateLocalZ(5);
    TurnZ(o, z, speed, loop);
}

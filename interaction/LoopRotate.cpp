/*
 * Starts a looping z turn of -1080 degrees, three full turns.
 */
#include "interaction/LoopRotate.h"

#include "interaction/MotionTweens.h"
#include "platform/Registry.h"

SW_COMPONENT(LoopRotate) {}

void LoopRotate::Start() {
    MotionTweens::TurnZ(object(), -1080, 45, sw::LoopType::Loop);
}

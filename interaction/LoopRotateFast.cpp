/*
 * Starts the same looping turn as LoopRotate, with 350 for 45.
 */
#include "interaction/LoopRotateFast.h"

#include "interaction/MotionTweens.h"
#include "platform/Registry.h"

SW_COMPONENT(LoopRotateFast) {}

void LoopRotateFast::Start() {
    MotionTweens::TurnZ(object(), -1080, 350, sw::LoopType::Loop);
}

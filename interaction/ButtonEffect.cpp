/*
 * Hands its object to a shared ping-pong tilt once, at start.
 */
#include "interaction/ButtonEffect.h"

#include "interaction/MotionTweens.h"
#include "platform/Registry.h"

SW_COMPONENT(ButtonEffect) {}

void ButtonEffect::Start() {
    MotionTweens::TiltThenTurnZ(object(), -5, 45, sw::LoopType::PingPong);
}

/*
 * Starts a ping-pong move of 0.2 units when the component starts.
 */
#include "interaction/RightArrowEffect.h"

#include "interaction/MotionTweens.h"
#include "platform/Registry.h"

SW_COMPONENT(RightArrowEffect) {}

void RightArrowEffect::Start() {
    MotionTweens::Bob(object(), -0.2f, 0);
}

/*
 * Starts a ping-pong move of 0.2 units when the component starts.
 */
#include "interaction/UpArrowEffect.h"

#include "interaction/MotionTweens.h"
#include "platform/Registry.h"

SW_COMPONENT(UpArrowEffect) {}

void UpArrowEffect::Start() {
    MotionTweens::Bob(object(), 0, 0.2f);
}

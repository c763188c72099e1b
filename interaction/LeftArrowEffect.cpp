/*
 * Starts the shared bob with an x offset of 0.2.
 */
#include "interaction/LeftArrowEffect.h"

#include "interaction/MotionTweens.h"
#include "platform/Registry.h"

SW_COMPONENT(LeftArrowEffect) {}

void LeftArrowEffect::Start() {
    MotionTweens::Bob(object(), 0.2f, 0);
}

/*
 * Starts the shared bob with a y offset of -0.2.
 */
#include "interaction/DownArrowEffect.h"

#include "interaction/MotionTweens.h"
#include "platform/Registry.h"

SW_COMPONENT(DownArrowEffect) {}

void DownArrowEffect::Start() {
    MotionTweens::Bob(object(), 0, -0.2f);
}

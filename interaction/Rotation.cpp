/*
 * Starts one linear turn to z = -15000, without a loop, from a tilted pose.
 */
#include "interaction/Rotation.h"

#include "interaction/MotionTweens.h"
#include "platform/Registry.h"

SW_COMPONENT(Rotation) {}

void Rotation::Start() {
    MotionTweens::TiltThenTurnZ(object(), -15000, 20, sw::LoopType::None);
}

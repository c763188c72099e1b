/*
 * Starts one ping-pong tween on the x scale, towards 0.98, and leaves the motion to it.
 */
#include "interaction/ArrowEffect.h"

#include "platform/Registry.h"
#include "platform/tween/HashTween.h"

SW_COMPONENT(ArrowEffect) {}

void ArrowEffect::Start() {
    sw::ScaleToArgs a;
    a.x = 0.98f;
    a.speed = 0.1f;
    a.easeType = sw::Ease::Linear;
    a.loopType = sw::LoopType::PingPong;
    sw::HashTween::ScaleTo(&object(), a);
}

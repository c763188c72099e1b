/*
 * Starts a ping-pong scale tween when the component starts, with 0.5 s and an elastic ease for
 * each pass.
 */
#include "interaction/ScaleBtnEffect.h"

#include "platform/Registry.h"
#include "platform/tween/HashTween.h"

SW_COMPONENT(ScaleBtnEffect) {}

void ScaleBtnEffect::Start() {
    sw::ScaleToArgs a;
    a.x = 1.1f;
    a.y = 1.1f;
    a.time = 0.5f;
    a.easeType = sw::Ease::OutElastic;
    a.loopType = sw::LoopType::PingPong;
    sw::HashTween::ScaleTo(&object(), a);
}

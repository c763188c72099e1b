/*
 * Start launches one endless routine that pauses only at its two waits, drawing a new random
 * length into the shared time field before each.
 */
#include "interaction/BlinkEffect.h"

#include "platform/Api.h"
#include "platform/Registry.h"

SW_COMPONENT(BlinkEffect) {
    t.field("time", &BlinkEffect::time);
}

void BlinkEffect::Start() {
    StartRoutine(Blink());
}

sw::Routine BlinkEffect::Blink() {
    for (;;) {
        sw::HideSprite(&object());
        time = sw::RandomRange(0.0f, 1.0f);
        co_await sw::WaitSeconds{time};
        sw::ShowSprite(&object());
        time = sw::RandomRange(0.0f, 1.0f);
        co_await sw::WaitSeconds{time};
    }
}

/*
 * Start launches one endless coroutine that switches the sprite's colour after each wait.
 */
#include "interaction/ReadyEffect.h"

#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/components/ToolkitSprite.h"

SW_COMPONENT(ReadyEffect) {}

void ReadyEffect::Start() {
    StartRoutine(Blink());
}

sw::Routine ReadyEffect::Blink() {
    for (;;) {
        co_await sw::WaitSeconds{0.2f};
        // The sprite is looked up again after every wait, so a missing one only skips that step.
        if (auto* s = object().GetComponent<sw::ToolkitSprite>()) s->color = sw::Color::Shown();
        co_await sw::WaitSeconds{0.2f};
        if (auto* s = object().GetComponent<sw::ToolkitSprite>()) s->color = sw::Color::Hidden();
    }
}

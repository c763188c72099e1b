#include "ads/DisableAdUi.h"

#include "platform/Registry.h"
#include "platform/SceneObject.h"

void DisableAdUi::OnEnable() {
    StartRoutine(disableui());
}

// A routine of an earlier showing must not hide the next one early.
void DisableAdUi::OnDisable() {
    StopAllRoutines();
}

sw::Routine DisableAdUi::disableui() {
    co_await sw::WaitSeconds{0.95f};
    object().SetActive(false);
}

SW_COMPONENT(DisableAdUi) {}

#include "screens/BgSoundController.h"

#include "platform/Registry.h"
#include "platform/Singleton.h"

BgSoundController* BgSoundController::instance = nullptr;

void BgSoundController::Awake() {
    sw::ClaimInstance(instance, this);
}

void BgSoundController::OnDestroy() {
    sw::ReleaseInstance(instance, this);
}

sw::AudioSource* BgSoundController::Music() {
    return instance ? instance->object().GetComponent<sw::AudioSource>() : nullptr;
}

SW_COMPONENT(BgSoundController) {}

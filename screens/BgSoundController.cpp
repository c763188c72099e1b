#include "screens/BgSoundController.h"

#include "platform/Registry.h"
#include "platform/Singleton.h"
#include "screens/SoundButton.h"

BgSoundController* BgSoundController::instance = nullptr;

void BgSoundController::Awake() {
    sw::ClaimInstance(instance, this);
    // Made with the first scene: the player's sound switch holds from the first sound on.
    SoundButton::ApplySaved();
}

void BgSoundController::OnDestroy() {
    sw::ReleaseInstance(instance, this);
}

sw::AudioSource* BgSoundController::Music() {
    return instance ? instance->object().GetComponent<sw::AudioSource>() : nullptr;
}

SW_COMPONENT(BgSoundController) {}

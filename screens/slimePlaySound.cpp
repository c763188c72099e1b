#include "screens/slimePlaySound.h"

#include "platform/Registry.h"

// A new press restarts the sound from its start.
void slimePlaySound::OnPointerDown() {
    if (slimeSound) slimeSound->Play();
}

void slimePlaySound::OnPointerUp() {
    if (slimeSound) slimeSound->Stop();
}

SW_COMPONENT(slimePlaySound) {
    t.required("slimeSound", &slimePlaySound::slimeSound);
}

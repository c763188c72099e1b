#pragma once
// On a touchable slime: its sound plays while it is held and stops on release.
#include "platform/Api.h"
#include "platform/components/AudioSource.h"

class slimePlaySound : public sw::Component {
public:
    sw::AudioSource* slimeSound = nullptr;  // set in content

    void OnPointerDown() override;
    void OnPointerUp() override;
};

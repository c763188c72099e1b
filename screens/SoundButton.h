#pragma once
// The main menu's sound switch: every sound of the game on or off, kept in the preference
// store under a key of its own so that the choice holds on the next launch.
#include <string>

#include "platform/Component.h"

class SoundButton : public sw::Component {
public:
    static constexpr const char* kPrefKey = "SoundOff";  // 1: the player switched sound off

    std::string OnSprite;   // shown while sound is on
    std::string OffSprite;  // shown while it is off

    void Awake() override;
    void Toggle();  // button handler

    static bool SoundOn();
    // Puts the saved choice in force (at start-up, before the first sound plays).
    static void ApplySaved();

private:
    void Show(bool on);
};

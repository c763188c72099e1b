#pragma once
// The main menu: music on, an entrance chain (character, title, play and rate buttons),
// then play, rate and, once armed, an exit popup on the back key.
#include <string>

#include "platform/Api.h"

class mainmenu : public sw::Component {
public:
    // The store's address (a setting); rate() opens this app's page there.
    std::string StoreAddress;

    static constexpr float PopupOutX = 10.6f;  // where the exit popup waits, outside the view

    void Awake() override;
    void Update() override;

    void TextIn();
    void ButtonTrue();
    void exit1();
    void play();
    void rate();
    void OpenLink(const std::string& link);
    void yes();
    void no();

private:
    void PlayAndRate(bool on);
    static void PulseAndSpin(sw::SceneObject* button);
};

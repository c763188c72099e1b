#pragma once
// The plain start-up screen: shows for 3 s, then hands over to the main menu.
#include "platform/Api.h"

class SplashPanel : public sw::Component {
public:
    static constexpr float ShowSeconds = 3.0f;
    void Awake() override;
    sw::Routine changeScene();
};

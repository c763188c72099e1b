#pragma once
// An interstitial placement: put into a scene at a natural break, it runs one placement of
// the persistent scheduler when the scene is created, unless the last break ended less than
// `minSecondsApart` of game time ago (a quick player must not get two breaks in a row).
#include <string>

#include "platform/Component.h"

class CallAd : public sw::Component {
public:
    float minSecondsApart = 60;  // game time since the last break ended (0: no guard)

    void Awake() override;
    // Button handler: opens `link` through the platform's safe opener.
    void OpenLink(std::string link);
};

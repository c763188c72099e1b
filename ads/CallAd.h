#pragma once
// An interstitial placement: put into a scene at a natural break, it runs one placement of
// the persistent scheduler when the scene is created.
#include <string>

#include "platform/Component.h"

class CallAd : public sw::Component {
public:
    void Awake() override;
    // Button handler: opens `link` through the platform's safe opener.
    void OpenLink(std::string link);
};

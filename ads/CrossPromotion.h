#pragma once
// Reveals the cross-promotion panel on request (the "more games" button), and puts it away.
#include <vector>

#include "platform/Component.h"

namespace sw {
class SceneObject;
}

class CrossPromotion : public sw::Component {
public:
    std::vector<sw::SceneObject*> AdsArray;  // promotion panels, inactive until revealed

    void CallCrossPromoAd();   // activates the first panel
    void CloseCrossPromoAd();  // deactivates every panel (the panel's close button)
};

#pragma once
// Reveals the cross-promotion panel on request (the "more games" button), and puts it away.
#include <string>
#include <vector>

#include "platform/Component.h"

namespace sw {
class SceneObject;
}

class CrossPromotion : public sw::Component {
public:
    std::vector<sw::SceneObject*> AdsArray;  // promotion panels, inactive until revealed
    // Optional: the panel's line under the tiles, and what it says once no tile can show a game.
    sw::SceneObject* Hint = nullptr;
    std::string EmptyHint;

    void CallCrossPromoAd();   // activates the first panel
    void CloseCrossPromoAd();  // deactivates every panel (the panel's close button)
    // The back key closes an open panel and nothing else.
    void Update() override;

    // A panel of any CrossPromotion in the scene is open: the back key is the panel's.
    static bool AnyPanelOpen();

private:
    bool PanelOpen() const;
};

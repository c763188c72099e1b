/*
 * Opens and closes the promotion panels and serves them each frame while one is open. With every
 * panel closed, Update returns at once and leaves the back key to other code; otherwise it first
 * refreshes the hint line, then takes a released back key and closes all the panels. Whether one
 * is open is read from the panels themselves, so there is no flag to keep in step with them.
 */
#include "ads/CrossPromotion.h"

#include <algorithm>
#include <typeinfo>

#include "ads/LoadCp.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/components/TextLabel.h"

void CrossPromotion::CallCrossPromoAd() {
    AdsArray[0]->SetActive(true);
}

void CrossPromotion::CloseCrossPromoAd() {
    for (sw::SceneObject* panel : AdsArray)
        if (panel && !panel->destroyed()) panel->SetActive(false);
}

bool CrossPromotion::PanelOpen() const {
    for (sw::SceneObject* panel : AdsArray)
        if (panel && !panel->destroyed() && panel->activeInHierarchy()) return true;
    return false;
}

bool CrossPromotion::AnyPanelOpen() {
    for (sw::Component* c : sw::Engine::Get().FindComponentsOfType(typeid(CrossPromotion)))
        if (static_cast<CrossPromotion*>(c)->PanelOpen()) return true;
    return false;
}

void CrossPromotion::Update() {
    if (!PanelOpen()) return;
    if (Hint && !EmptyHint.empty()) {
        // Every tile's requests failed: say so plainly instead of promising games to tap.
        auto tiles = sw::Engine::Get().FindComponentsOfType(typeid(LoadCp), true);
        // all_of is true for an empty list, so without the first test a scene with no tiles would
        // get the empty text. With three tiles, two failed and one still waiting, the hint stays
        // as it is.
        bool empty = !tiles.empty() && std::all_of(tiles.begin(), tiles.end(), [](sw::Component* c) {
            return static_cast<LoadCp*>(c)->failed();
        });
        if (auto* label = Hint->GetComponent<sw::TextLabel>(); label && empty) label->text = EmptyHint;
    }
    if (!sw::Input::BackKeyReleased()) return;
    // Taken, so that nothing updated after us in this frame sees it too.
    sw::Engine::Get().TakeBackKey();
    CloseCrossPromoAd();
}

SW_COMPONENT(CrossPromotion) {
    t.required("AdsArray", &CrossPromotion::AdsArray)
        .field("Hint", &CrossPromotion::Hint)
        .field("EmptyHint", &CrossPromotion::EmptyHint)
        .method("CallCrossPromoAd", &CrossPromotion::CallCrossPromoAd)
        .method("CloseCrossPromoAd", &CrossPromotion::CloseCrossPromoAd);
}

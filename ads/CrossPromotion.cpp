#include "ads/CrossPromotion.h"

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"

void CrossPromotion::CallCrossPromoAd() {
    if (AdsArray.empty() || !AdsArray[0]) {
        sw::Engine::Get().ContentError("CrossPromotion on \"" + object().name() +
                                       "\": AdsArray has no first panel");
        return;
    }
    AdsArray[0]->SetActive(true);
}

void CrossPromotion::CloseCrossPromoAd() {
    for (sw::SceneObject* panel : AdsArray)
        if (panel && !panel->destroyed()) panel->SetActive(false);
}

SW_COMPONENT(CrossPromotion) {
    t.field("AdsArray", &CrossPromotion::AdsArray)
        .method("CallCrossPromoAd", &CrossPromotion::CallCrossPromoAd)
        .method("CloseCrossPromoAd", &CrossPromotion::CloseCrossPromoAd);
}

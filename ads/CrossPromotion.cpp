#include "ads/CrossPromotion.h"

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"

void CrossPromotion::CallCrossPromoAd() {
    AdsArray[0]->SetActive(true);
}

void CrossPromotion::CloseCrossPromoAd() {
    for (sw::SceneObject* panel : AdsArray)
        if (panel && !panel->destroyed()) panel->SetActive(false);
}

SW_COMPONENT(CrossPromotion) {
    t.required("AdsArray", &CrossPromotion::AdsArray)
        .method("CallCrossPromoAd", &CrossPromotion::CallCrossPromoAd)
        .method("CloseCrossPromoAd", &CrossPromotion::CloseCrossPromoAd);
}

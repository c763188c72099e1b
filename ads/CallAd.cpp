#include "ads/CallAd.h"

#include "ads/adsManager.h"
#include "platform/Api.h"
#include "platform/Registry.h"

void CallAd::Awake() {
    adsManager* m = adsManager::instance;
    if (m && !m->destroyed() && !m->object().destroyed()) m->showInterstitial_Pause(false);
}

void CallAd::OpenLink(std::string link) {
    sw::App::OpenURL(link);
}

SW_COMPONENT(CallAd) {
    t.method("OpenLink", &CallAd::OpenLink);
}

/*
 * Chooses between two ad networks for each show request and passes a granted reward on. A request
 * asks one adapter whether its ad is loaded, shows it if so and otherwise turns to the other; a
 * missing adapter or ad object becomes an exception that ends the request with a log line. The
 * reward name is stored before a video is shown, because the adapters later call RewardUser
 * without passing one.
 */
#include "ads/AdCalls.h"

#include <memory>
#include <stdexcept>

#include "ads/AdDeviceGate.h"
#include "ads/AdmobAds.h"
#include "ads/ZentaAds.h"
#include "core/EarnedRewards.h"
#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/Singleton.h"

AdCalls* AdCalls::instance = nullptr;
RewardCallbacks AdCalls::OnRewardCompleted;

namespace {

// Failures inside the guarded blocks: a missing adapter, an ad object not created yet.
AdmobAds& Admob() {
    if (!AdmobAds::instance) throw std::runtime_error("the AdMob adapter does not exist");
    return *AdmobAds::instance;
}

ZentaAds& Zenta() {
    if (!ZentaAds::instance) throw std::runtime_error("the second network's adapter does not exist");
    return *ZentaAds::instance;
}

// Turns an empty pointer into an exception that names the ad, so a caller inside a try block can
// use the result without a check of its own.
template <class T>
T& Created(const std::shared_ptr<T>& ad, const char* what) {
    if (!ad) throw std::runtime_error(std::string("the AdMob ") + what + " has not been created yet");
    return *ad;
}

bool AdapterAlive(const sw::Component* c) {
    return c && !c->destroyed() && !c->object().destroyed();
}

}  // namespace

bool AdCalls::IsValidSDK() {
    return AdDeviceGatePasses();
}

void AdCalls::Awake() {
    // A later copy removes itself; the first keeps its state.
    if (!sw::ClaimInstance(instance, this)) return;
    // Set only here, so the interstitial methods do nothing before Awake has run. RewardVideo asks
    // the gate itself and does not depend on this flag. The limit is inclusive: 1536 MB passes,
    // 1535 does not.
    sdkvalid = AdDeviceGatePasses();
}

void AdCalls::OnDestroy() {
    sw::ReleaseInstance(instance, this);
}

void AdCalls::Admob_Zenta() {
    sw::Log("ADMOB-ZENTA");
    if (!sdkvalid) return;
    try {
        AdmobAds& admob = Admob();
        if (Created(admob.interstitial, "interstitial").IsLoaded()) {
            admob.interstitial->Show();
            return;
        }
        if (Zenta().zentainterstitialLoaded) ZentaAds::instance->ShowZentaAd();
    } catch (const std::exception& e) {
        sw::Log(std::string("Exception Catch Admob_Zenta     ") + e.what());
    }
}

// The same choice in the opposite order. The AdMob adapter is looked up only once the second
// network has no ad, so it may be missing while that network can serve.
void AdCalls::Zenta_Admob() {
    sw::Log("ADMOB-ZENTA");
    if (!sdkvalid) return;
    try {
        if (Zenta().zentainterstitialLoaded) {
            ZentaAds::instance->ShowZentaAd();
            return;
        }
        AdmobAds& admob = Admob();
        if (Created(admob.interstitial, "interstitial").IsLoaded()) admob.interstitial->Show();
    } catch (const std::exception& e) {
        sw::Log(std::string("Exception Catch Zenta_Admob     ") + e.what());
    }
}

void AdCalls::RewardVideo(std::string _reward) {
    // Stored before the gate is asked, since RewardUser reads the name from here on both paths.
    // There is one slot, so a grant carries the name of the latest request.
    reward = std::move(_reward);
    // Small devices get every reward at once, without an ad.
    if (!AdDeviceGatePasses()) {
        RewardUser();
        return;
    }
    try {
        AdmobAds& admob = Admob();
        if (Created(admob.rewardedAd, "rewarded ad").IsLoaded()) {
            admob.rewardedAd->Show();
            // No reload is needed on this path: the adapter loads the next video itself when this
            // one closes.
            return;
        }
        if (Zenta().zentarewardedloaded) ZentaAds::instance->ShowRewardedZenta();
        // Whatever the second network did, have a first-network video loading for next time.
        admob.CreateAndLoadRewardedAd();
    } catch (const std::exception& e) {
        sw::Log(std::string("RewardVideo Catch Exception       ") + e.what());
    }
}

// Reached from the small-device path above and from both adapters' reward handlers. The name is
// not cleared, so each call is one more grant of it.
void AdCalls::RewardUser() {
    if (!OnRewardCompleted.empty()) OnRewardCompleted.Invoke(reward);
    // Then the scenes that act on a reward (step 3 unlocks a colour for "UnlockSlime").
    EarnedRewards::Raise(reward);
}

void AdCalls::RequestAdmobInterstitial() {
    if (AdmobAds::instance) AdmobAds::instance->RequestInterstitial();
}

void AdCalls::RemoveBanner() {
    if (AdapterAlive(AdmobAds::instance)) AdmobAds::instance->HideBanner();
}

void AdCalls::ShowBanner_AfterRemove() {
    if (AdapterAlive(AdmobAds::instance)) AdmobAds::instance->ViewBanner();
}

SW_COMPONENT(AdCalls) {
    t.method("RequestAdmobInterstitial", &AdCalls::RequestAdmobInterstitial)
        .method("Admob_Zenta", &AdCalls::Admob_Zenta)
        .method("Zenta_Admob", &AdCalls::Zenta_Admob)
        .method("RewardVideo", &AdCalls::RewardVideo)
        .method("RewardUser", &AdCalls::RewardUser)
        .method("RemoveBanner", &AdCalls::RemoveBanner)
        .method("ShowBanner_AfterRemove", &AdCalls::ShowBanner_AfterRemove);
}

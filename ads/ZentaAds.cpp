#include "ads/ZentaAds.h"

#include <algorithm>

#include "ads/AdCalls.h"
#include "ads/AdDeviceGate.h"
#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/Singleton.h"
#include "platform/Time.h"
#include "platform/adnetworks/AdClients.h"

using sw::ads::ShowCompletionState;

ZentaAds* ZentaAds::instance = nullptr;

bool ZentaAds::IsValidSDK() {
    return AdDeviceGatePasses();
}

void ZentaAds::Awake() {
    if (!sw::ClaimInstance(instance, this)) return;
    if (!IsValidSDK()) return;
    _adUnitIdInterstitial = "Interstitial_Android";
    _adUnitIdRewarded = "Rewarded_Android";
    client_ = sw::ads::CreateVideoAdsClient();
    if (!client_) return;
    client_->Initialize(ZentaIdAndroid, TestAds);
    // The first load of each placement; the network runs them once it is ready. Later loads
    // follow a show that failed or ended, and a failed load is tried again after a pause.
    Load(_adUnitIdRewarded);
    Load(_adUnitIdInterstitial);
}

void ZentaAds::OnDestroy() {
    sw::ReleaseInstance(instance, this);
}

ZentaAds::Loading* ZentaAds::LoadingOf(const std::string& placement) {
    if (placement.empty()) return nullptr;
    if (placement == _adUnitIdRewarded) return &rewardedLoading_;
    if (placement == _adUnitIdInterstitial) return &interstitialLoading_;
    return nullptr;
}

float ZentaAds::retryAt(const std::string& placement) const {
    if (placement.empty()) return -1;
    if (placement == _adUnitIdRewarded) return rewardedLoading_.retryAt;
    if (placement == _adUnitIdInterstitial) return interstitialLoading_.retryAt;
    return -1;
}

void ZentaAds::Load(const std::string& placement) {
    Loading* l = LoadingOf(placement);
    if (!client_ || !l || l->pending) return;  // the answer to the load under way will do
    l->pending = true;
    l->retryAt = -1;
    client_->Load(placement, this);
}

void ZentaAds::LoadEnded(const std::string& placement, bool filled) {
    Loading* l = LoadingOf(placement);
    if (!l) return;
    l->pending = false;
    if (filled) {
        l->retryAt = -1;
        l->pause = kFirstRetrySeconds;
        return;
    }
    // No fill or an error: try again later, waiting longer after every failure in a row.
    l->retryAt = sw::Time::realtimeSinceStartup() + l->pause;
    l->pause = std::min(l->pause * 2, kLongestRetrySeconds);
}

void ZentaAds::Update() {
    // Real time: the retries go on while an ad of the other network pauses the game.
    const float now = sw::Time::realtimeSinceStartup();
    for (const std::string* p : {&_adUnitIdRewarded, &_adUnitIdInterstitial}) {
        Loading* l = LoadingOf(*p);
        if (l && !l->pending && l->retryAt >= 0 && now >= l->retryAt) Load(*p);
    }
}

// A shown placement is spent from the moment its show is asked for, so the facade does not
// pick it again; it is loaded again once the show failed or ended.
void ZentaAds::ShowZentaAd() {
    if (!client_) return;
    zentainterstitialLoaded = false;
    client_->Show(_adUnitIdInterstitial, this);
}

void ZentaAds::ShowRewardedZenta() {
    if (!client_) return;
    zentarewardedloaded = false;
    client_->Show(_adUnitIdRewarded, this);
}

static const char* BoolText(bool b) {
    return b ? "True" : "False";
}

void ZentaAds::OnLoadComplete(const std::string& placement) {
    if (placement.empty()) return;
    if (placement == _adUnitIdRewarded) {
        zentarewardedloaded = true;
        sw::Log(std::string("Rewarded Zenta Loaded ") + BoolText(zentarewardedloaded));
    }
    if (placement == _adUnitIdInterstitial) {
        zentainterstitialLoaded = true;
        sw::Log(std::string("Inters Zenta Loaded ") + BoolText(zentainterstitialLoaded));
    }
    LoadEnded(placement, true);
}

void ZentaAds::OnLoadFailed(const std::string& placement, sw::ads::VideoAdsLoadError, const std::string&) {
    if (placement.empty()) return;
    if (placement == _adUnitIdRewarded) {
        zentarewardedloaded = false;
        sw::Log(std::string("Rewarded Zenta failed to Load ") + BoolText(zentarewardedloaded));
    }
    if (placement == _adUnitIdInterstitial) {
        zentainterstitialLoaded = false;
        sw::Log(std::string("Inters Zenta Loaded ") + BoolText(zentainterstitialLoaded));
    }
    LoadEnded(placement, false);
}

void ZentaAds::OnShowFailed(const std::string& placement, sw::ads::VideoAdsShowError, const std::string&) {
    if (placement.empty()) return;
    if (placement == _adUnitIdRewarded || placement == _adUnitIdInterstitial) Load(placement);
}

void ZentaAds::OnShowStarted(const std::string&) {}
void ZentaAds::OnShowClicked(const std::string&) {}

void ZentaAds::OnShowComplete(const std::string& placement, ShowCompletionState state) {
    if (placement.empty()) return;
    if (placement == _adUnitIdRewarded && state == ShowCompletionState::Completed && AdCalls::instance)
        AdCalls::instance->RewardUser();
    // Whatever way it ended (watched, skipped, an interstitial closed), the next one loads now.
    Load(placement);
}

SW_COMPONENT(ZentaAds) {
    t.field("ZentaIdIOS", &ZentaAds::ZentaIdIOS)
        .field("ZentaIdAndroid", &ZentaAds::ZentaIdAndroid)
        .field("TestAds", &ZentaAds::TestAds)
        .method("ShowZentaAd", &ZentaAds::ShowZentaAd)
        .method("ShowRewardedZenta", &ZentaAds::ShowRewardedZenta);
}

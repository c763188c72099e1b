#include "ads/ZentaAds.h"

#include "ads/AdCalls.h"
#include "ads/AdDeviceGate.h"
#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/Singleton.h"
#include "platform/ads/AdClients.h"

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
    // follow a failed show or a completed rewarded video.
    Load(_adUnitIdRewarded);
    Load(_adUnitIdInterstitial);
}

void ZentaAds::OnDestroy() {
    sw::ReleaseInstance(instance, this);
}

void ZentaAds::Load(const std::string& placement) {
    if (client_) client_->Load(placement, this);
}

void ZentaAds::ShowZentaAd() {
    if (client_) client_->Show(_adUnitIdInterstitial, this);
}

void ZentaAds::ShowRewardedZenta() {
    if (client_) client_->Show(_adUnitIdRewarded, this);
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
}

void ZentaAds::OnShowFailed(const std::string& placement, sw::ads::VideoAdsShowError, const std::string&) {
    if (placement.empty()) return;
    if (placement == _adUnitIdRewarded || placement == _adUnitIdInterstitial) Load(placement);
}

void ZentaAds::OnShowStarted(const std::string&) {}
void ZentaAds::OnShowClicked(const std::string&) {}

void ZentaAds::OnShowComplete(const std::string& placement, ShowCompletionState state) {
    if (placement.empty() || placement != _adUnitIdRewarded || state != ShowCompletionState::Completed)
        return;
    if (AdCalls::instance) AdCalls::instance->RewardUser();
    Load(_adUnitIdRewarded);
}

SW_COMPONENT(ZentaAds) {
    t.field("ZentaIdIOS", &ZentaAds::ZentaIdIOS)
        .field("ZentaIdAndroid", &ZentaAds::ZentaIdAndroid)
        .field("TestAds", &ZentaAds::TestAds)
        .method("ShowZentaAd", &ZentaAds::ShowZentaAd)
        .method("ShowRewardedZenta", &ZentaAds::ShowRewardedZenta);
}

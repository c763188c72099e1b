#pragma once
// The second (video) network's adapter: initialises the network on capable devices, keeps
// one loaded flag per placement from the load callbacks, shows a placement on request,
// reloads after a failed show or a completed rewarded video, and grants the reward
// through the facade when a rewarded video was watched to the end.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/ads/VideoAdsClient.h"

class ZentaAds : public sw::Component,
                 public sw::ads::VideoAdsLoadListener,
                 public sw::ads::VideoAdsShowListener {
public:
    static ZentaAds* instance;

    std::string ZentaIdIOS;
    std::string ZentaIdAndroid;

private:
    std::string _adUnitIdInterstitial;
    std::string _adUnitIdRewarded;

public:
    bool zentarewardedloaded = false;
    bool zentainterstitialLoaded = false;
    bool TestAds = false;

    static bool IsValidSDK();

    void Awake() override;
    void OnDestroy() override;

    void ShowZentaAd();
    void ShowRewardedZenta();

    void OnLoadComplete(const std::string& placement) override;
    void OnLoadFailed(const std::string& placement, sw::ads::VideoAdsLoadError error,
                      const std::string& message) override;
    void OnShowFailed(const std::string& placement, sw::ads::VideoAdsShowError error,
                      const std::string& message) override;
    void OnShowStarted(const std::string& placement) override;
    void OnShowClicked(const std::string& placement) override;
    void OnShowComplete(const std::string& placement, sw::ads::ShowCompletionState state) override;

    const std::string& interstitialPlacement() const { return _adUnitIdInterstitial; }
    const std::string& rewardedPlacement() const { return _adUnitIdRewarded; }

private:
    void Load(const std::string& placement);
    std::unique_ptr<sw::ads::VideoAdsClient> client_;
};

#pragma once
// The second (video) network's adapter: initialises the network on capable devices, keeps
// one loaded flag per placement, shows a placement on request (which spends it), reloads it
// after its show failed or ended, retries failed loads with a growing pause, and grants the
// reward through the facade when a rewarded video was watched to the end.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/adnetworks/VideoAdsClient.h"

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

    void Update() override;

    const std::string& interstitialPlacement() const { return _adUnitIdInterstitial; }
    const std::string& rewardedPlacement() const { return _adUnitIdRewarded; }

    // Pause before the first retry of a failed load; it doubles with every failure in a row
    // up to the longest one, and a completed load starts it over.
    static constexpr float kFirstRetrySeconds = 5.0f;
    static constexpr float kLongestRetrySeconds = 120.0f;
    // Real time at which a failed load of `placement` is tried again; negative if none waits.
    float retryAt(const std::string& placement) const;

private:
    // One placement's loading: at most one load with the network at a time.
    struct Loading {
        bool pending = false;
        float retryAt = -1;
        float pause = kFirstRetrySeconds;
    };
    Loading* LoadingOf(const std::string& placement);
    void Load(const std::string& placement);
    void LoadEnded(const std::string& placement, bool filled);

    Loading rewardedLoading_, interstitialLoading_;
    std::unique_ptr<sw::ads::VideoAdsClient> client_;  // last: goes first, stopping its callbacks
};

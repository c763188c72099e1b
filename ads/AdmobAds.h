#pragma once
// The AdMob network's adapter: initialises the network once on capable devices, creates
// banners at initialisation, the interstitial 3 s and the rewarded video 6 s after it,
// reloads the video after every close, and hands the network's events to the main thread.
// The facade (AdCalls) decides when an ad is shown.
#include <memory>
#include <string>

#include "ads/AdSizes.h"
#include "platform/Component.h"
#include "platform/adnetworks/AdmobClient.h"

class AdmobAds : public sw::Component {
public:
    static AdmobAds* instance;

private:
    friend class AdCalls;  // reads the ads' loaded state and shows them directly
    std::shared_ptr<sw::ads::InterstitialAd> interstitial;
    std::shared_ptr<sw::ads::BannerView> bannerView1;
    std::shared_ptr<sw::ads::BannerView> bannerView2;
    std::shared_ptr<sw::ads::RewardedAd> rewardedAd;

public:
    std::string Admob_Interstitial_Android;
    std::string Admob_Banner_Android1;
    std::string Admob_Banner_Android2;
    std::string Admob_Rewarded_Android;
    std::string Admob_Interstitial_IOS;
    std::string Admob_Banner_IOS;
    std::string Admob_Rewarded_IOS;
    AdSizes _bannerType = AdSizes::Banner;
    sw::ads::AdPosition _bannerPosition1 = sw::ads::AdPosition::Top;
    sw::ads::AdPosition _bannerPosition2 = sw::ads::AdPosition::Bottom;
    bool TestAds = false;
    bool TwoBanners = false;

    // The network's published test ad units, used when TestAds is set.
    static constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestRewarded = "ca-app-pub-3940256099942544/5224354917";

    static bool IsValidSDK();

    void Awake() override;
    void OnDestroy() override;
    ~AdmobAds() override;

    void HandleInitializationComplete(const sw::ads::InitializationStatus& status);
    void FT_RequestInterstitial();
    void FT_CreateAndLoadRewardedAd();
    void RequestInterstitial();
    void CreateAndLoadRewardedAd();
    void RequestBanner1();
    void RequestBanner2();
    void HideBanner();
    void ViewBanner();

    // Network events, possibly on the network's thread: they only queue work for the main thread.
    void HandleUserEarnedReward(const void* sender, const sw::ads::Reward& args);
    void HandleRewardedAdClosed(const void* sender, const sw::ads::AdEventArgs& args);
    void HandleOnAdClosed(const void* sender, const sw::ads::AdEventArgs& args);

    bool CheckInterstitial();
    void ShowInterstitial();
    bool CheckRewarded();
    void ShowRewarded();

private:
    sw::ads::AdSize BannerSize() const;
    std::unique_ptr<sw::ads::AdmobClient> client_;  // last: goes first, stopping its events
};

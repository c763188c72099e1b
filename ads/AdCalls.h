#pragma once
// The one entry point through which game code asks for advertising: an interstitial at a
// placement, a rewarded video granting a named reward, hiding and showing the banners.
// It shows from the first network that has an ad ready and routes granted rewards back.
#include <string>

#include "core/RewardCallbacks.h"
#include "platform/Component.h"

class AdCalls : public sw::Component {
public:
    static AdCalls* instance;
    // Every subscriber gets the reward name whenever a reward is granted.
    static RewardCallbacks OnRewardCompleted;

    static bool IsValidSDK();

    void Awake() override;
    void OnDestroy() override;

    void RequestAdmobInterstitial();
    void Admob_Zenta();
    void Zenta_Admob();
    void RewardVideo(std::string _reward);
    void RewardUser();
    void RemoveBanner();
    void ShowBanner_AfterRemove();

    const std::string& pendingReward() const { return reward; }
    bool sdkValid() const { return sdkvalid; }

private:
    std::string reward;
    bool sdkvalid = false;
};

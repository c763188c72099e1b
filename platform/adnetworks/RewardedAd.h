#pragma once
// A rewarded video of the first network, made by AdmobClient::CreateRewarded.
#include "platform/adnetworks/AdEvent.h"
#include "platform/adnetworks/AdTypes.h"

namespace sw::ads {

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // Safe from any thread.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    // Raised once per show, only when the video was watched to the end.
    AdEvent<Reward> OnUserEarnedReward;
    // Raised when the player closes the video, earned or not.
    AdEvent<AdEventArgs> OnAdClosed;
};

}  // namespace sw::ads

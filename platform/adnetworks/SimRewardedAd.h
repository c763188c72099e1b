#pragma once
#include <memory>
#include <string>

#include "platform/adnetworks/RewardedAd.h"
#include "platform/adnetworks/SimFullScreenAd.h"

namespace sw::ads {

// The simulated network's rewarded video: a countdown overlay that raises the earned-reward
// event once, only when watched to the end, and then the closed event.
class SimRewardedAd : public RewardedAd,
                      public SimFullScreenAd,
                      public std::enable_shared_from_this<SimRewardedAd> {
public:
    SimRewardedAd(std::weak_ptr<SimAdCore> core, std::weak_ptr<SimEventLane> lane, std::string adUnitId);
    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override { return loaded(); }
    void Show() override;
};

}  // namespace sw::ads

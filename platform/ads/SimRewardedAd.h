#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "platform/ads/RewardedAd.h"
#include "platform/ads/SimAdCore.h"
#include "platform/ads/SimEventLane.h"

namespace sw::ads {

// The simulated network's rewarded video: a countdown overlay that raises the earned-reward
// event once, only when watched to the end, and then the closed event.
class SimRewardedAd : public RewardedAd, public std::enable_shared_from_this<SimRewardedAd> {
public:
    SimRewardedAd(std::weak_ptr<SimAdCore> core, std::weak_ptr<SimEventLane> lane, std::string adUnitId);
    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override { return state_.load() == State::Loaded; }
    void Show() override;
    bool showing() const { return state_.load() == State::Showing; }
    int loadsRequested() const { return loads_; }
    const std::string& adUnitId() const { return unit_; }

private:
    enum class State { Idle, Loading, Loaded, Showing };
    std::weak_ptr<SimAdCore> core_;
    std::weak_ptr<SimEventLane> lane_;
    std::string unit_;
    std::atomic<State> state_{State::Idle};
    int generation_ = 0;
    int loads_ = 0;
};

}  // namespace sw::ads

#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "platform/ads/InterstitialAd.h"
#include "platform/ads/SimAdCore.h"
#include "platform/ads/SimEventLane.h"

namespace sw::ads {

// The simulated network's interstitial: loads after the latency, shows as a full-screen
// overlay, raises its closed event on the network's own thread.
class SimInterstitialAd : public InterstitialAd, public std::enable_shared_from_this<SimInterstitialAd> {
public:
    SimInterstitialAd(std::weak_ptr<SimAdCore> core, std::weak_ptr<SimEventLane> lane, std::string adUnitId);
    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override { return state_.load() == State::Loaded; }
    void Show() override;
    void Destroy() override;
    bool showing() const { return state_.load() == State::Showing; }
    int loadsRequested() const { return loads_; }
    const std::string& adUnitId() const { return unit_; }

private:
    enum class State { Idle, Loading, Loaded, Showing };
    std::weak_ptr<SimAdCore> core_;
    std::weak_ptr<SimEventLane> lane_;
    std::string unit_;
    std::atomic<State> state_{State::Idle};
    int generation_ = 0;  // a newer load or a destroy makes an older result stale
    int loads_ = 0;
};

}  // namespace sw::ads

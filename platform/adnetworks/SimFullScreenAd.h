#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/adnetworks/SimAdCore.h"
#include "platform/adnetworks/SimEventLane.h"

namespace sw::ads {

// What the simulated network's full-screen ads share: the load that fills after the
// latency, the show as an overlay of the core, and the state between the two.
class SimFullScreenAd {
public:
    bool showing() const { return state_.load() == State::Showing; }
    int loadsRequested() const { return loads_; }
    const std::string& adUnitId() const { return unit_; }

protected:
    SimFullScreenAd(std::weak_ptr<SimAdCore> core, std::weak_ptr<SimEventLane> lane, std::string adUnitId);
    ~SimFullScreenAd() = default;

    bool loaded() const { return state_.load() == State::Loaded; }
    // `self` is the ad itself: a result that comes after it is gone is dropped.
    void Load(std::weak_ptr<SimFullScreenAd> self);
    // The core, if the ad is loaded and may show now; a failed show spends the ad.
    std::shared_ptr<SimAdCore> CoreToShow();
    // Puts the ad on screen. The events run on the network's lane; onEarned may be empty.
    void Present(std::weak_ptr<SimFullScreenAd> self, SimAdCore& core, AdOverlay::Spec spec,
                 std::function<void()> onEarned, std::function<void()> onClosed);
    // A newer load or a destroy makes an older result stale.
    void Forget();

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

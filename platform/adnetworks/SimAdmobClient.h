#pragma once
#include <memory>

#include "platform/adnetworks/AdmobClient.h"
#include "platform/adnetworks/SimAdCore.h"
#include "platform/adnetworks/SimEventLane.h"

namespace sw::ads {

// The simulated first network (desktop and tests). Ad events are raised on a thread of the
// network's own in a window (on the main thread headless, see SimEventLane); either way they
// reach the game only through RunOnMainThread, as with the real one.
class SimAdmobClient : public AdmobClient {
public:
    explicit SimAdmobClient(SimulatedAdSettings settings = SimulatedAdSettings::Current());
    ~SimAdmobClient() override;

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    void RunOnMainThread(std::function<void()> action) override;

    SimAdCore& core() { return *core_; }
    bool initializeCalled() const { return initialized_; }

private:
    Engine* engine_;
    bool initialized_ = false;
    std::shared_ptr<SimAdCore> core_;
    std::shared_ptr<SimEventLane> lane_;
};

}  // namespace sw::ads

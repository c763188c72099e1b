#pragma once
#include <memory>
#include <string>

#include "platform/adnetworks/InterstitialAd.h"
#include "platform/adnetworks/SimFullScreenAd.h"

namespace sw::ads {

// The simulated network's interstitial: loads after the latency, shows as a full-screen
// overlay, raises its closed event on the network's own thread.
class SimInterstitialAd : public InterstitialAd,
                          public SimFullScreenAd,
                          public std::enable_shared_from_this<SimInterstitialAd> {
public:
    SimInterstitialAd(std::weak_ptr<SimAdCore> core, std::weak_ptr<SimEventLane> lane, std::string adUnitId);
    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override { return loaded(); }
    void Show() override;
    void Destroy() override;
};

}  // namespace sw::ads

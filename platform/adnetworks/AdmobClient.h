#pragma once
// The first ad network's client: what the AdMob adapter calls and relies on. A bridge to the
// real network keeps the promises in BRIDGES.md (one reward per watched video, no event after
// the client is destroyed).
#include <functional>
#include <memory>
#include <string>

#include "platform/adnetworks/AdTypes.h"
#include "platform/adnetworks/BannerView.h"
#include "platform/adnetworks/InterstitialAd.h"
#include "platform/adnetworks/RewardedAd.h"

namespace sw::ads {

class AdmobClient {
public:
    virtual ~AdmobClient() = default;
    // Called once. The handler runs on the main thread when the network is ready.
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) = 0;
    // The banner view lives on in the network until the client goes, even if the handle is dropped.
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    // The main-thread executor: queues `action` to run on the main thread during the next
    // frame. Safe from any thread; this is how ad events reach game state.
    virtual void RunOnMainThread(std::function<void()> action) = 0;
};

}  // namespace sw::ads

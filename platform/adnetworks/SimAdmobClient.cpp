/*
 * Ties the first network's parts together: a core that times and draws the ads, and a lane that
 * raises their events. The client owns both, and the ads and banners it hands out get only weak
 * references to them. Actions meant for the game's thread go to the engine's queue.
 */
#include "platform/adnetworks/SimAdmobClient.h"

#include "platform/adnetworks/SimBannerView.h"
#include "platform/adnetworks/SimInterstitialAd.h"
#include "platform/adnetworks/SimRewardedAd.h"

namespace sw::ads {

// The class declares core_ before lane_, so the core is built and registered with the engine
// first.
SimAdmobClient::SimAdmobClient(SimulatedAdSettings settings)
    : engine_(&Engine::Get()),
      core_(std::make_shared<SimAdCore>(settings, settings.admobNoFillSeconds)),
      lane_(std::make_shared<SimEventLane>(SimEventLane::ModeFor(settings, engine_->config().headless))) {}

SimAdmobClient::~SimAdmobClient() {
    // The event thread stops first: nothing may call into this client while it goes.
    lane_.reset();
    // Timers still waiting go with the core, and ads that outlive the client do nothing more.
    core_.reset();
}

void SimAdmobClient::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // A second call is ignored, and its handler is never run.
    if (initialized_) return;
    initialized_ = true;
    // The completion runs on the main thread: the caller schedules delayed calls from it.
    core_->After(core_->settings().initLatency, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(InitializationStatus{});
    });
}

std::shared_ptr<InterstitialAd> SimAdmobClient::CreateInterstitial(const std::string& adUnitId) {
    return std::make_shared<SimInterstitialAd>(core_, lane_, adUnitId);
}

std::shared_ptr<RewardedAd> SimAdmobClient::CreateRewarded(const std::string& adUnitId) {
    return std::make_shared<SimRewardedAd>(core_, lane_, adUnitId);
}

std::shared_ptr<BannerView> SimAdmobClient::CreateBanner(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) {
    return std::make_shared<SimBannerView>(core_, core_->AddBanner(adUnitId, size, position));
}

void SimAdmobClient::RunOnMainThread(std::function<void()> action) {
    engine_->Post(std::move(action));
}

}  // namespace sw::ads

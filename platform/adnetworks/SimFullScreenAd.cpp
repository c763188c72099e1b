/*
 * Keeps the life of one full-screen ad: Idle, Loading, Loaded, Showing and back to Idle. Load and
 * Present leave callbacks with the core that hold the ad weakly, so a dropped ad is not kept alive
 * by them. A show goes through CoreToShow first, then Present.
 */
#include "platform/adnetworks/SimFullScreenAd.h"

namespace sw::ads {

SimFullScreenAd::SimFullScreenAd(std::weak_ptr<SimAdCore> core, std::weak_ptr<SimEventLane> lane,
                                 std::string adUnitId)
    : core_(std::move(core)), lane_(std::move(lane)), unit_(std::move(adUnitId)) {}

void SimFullScreenAd::Load(std::weak_ptr<SimFullScreenAd> self) {
    auto core = core_.lock();
    // A load during a show is ignored and not counted; one on a loaded ad gives up that ad and
    // starts again.
    if (!core || state_ == State::Showing) return;
    ++loads_;
    state_ = State::Loading;
    int gen = ++generation_;
    std::weak_ptr<SimAdCore> weakCore = core_;
    core->After(core->settings().latency, [self = std::move(self), weakCore, gen] {
        auto ad = self.lock();
        auto c = weakCore.lock();
        // The state alone is not enough: after load, Destroy, load, the state is Loading again,
        // but the first result holds 1 and generation_ is 3.
        if (!ad || !c || ad->generation_ != gen || ad->state_ != State::Loading) return;
        ad->state_ = c->RollLoad() == SimAdCore::LoadOutcome::Filled ? State::Loaded : State::Idle;
    });
}

std::shared_ptr<SimAdCore> SimFullScreenAd::CoreToShow() {
    auto core = core_.lock();
    if (!core || state_ != State::Loaded) return nullptr;
    if (core->RollShowFailure()) {
        state_ = State::Idle;  // the ad is spent; nothing appears
        return nullptr;
    }
    return core;
}

void SimFullScreenAd::Present(std::weak_ptr<SimFullScreenAd> self, SimAdCore& core, AdOverlay::Spec spec,
                              std::function<void()> onEarned, std::function<void()> onClosed) {
    std::weak_ptr<SimEventLane> lane = lane_;
    auto raise = [lane](const std::function<void()>& fn) {
        if (auto l = lane.lock()) l->Raise(fn);
    };
    std::function<void()> watched;
    if (onEarned) watched = [raise, onEarned = std::move(onEarned)] { raise(onEarned); };
    bool shown = core.Present(std::move(spec), std::move(watched),
                              [self = std::move(self), raise, onClosed = std::move(onClosed)](bool) {
                                  // Idle is set before the closed event is raised, so a handler
                                  // that loads the next ad is not refused as still showing.
                                  if (auto ad = self.lock()) ad->state_ = State::Idle;
                                  raise(onClosed);
                              });
    // If the screen was taken, the ad stays Loaded and can be shown later.
    if (!shown) return;
    state_ = State::Showing;
    core.engine().Log("ad on screen: AdMob " + unit_);  // which network took the placement
}

void SimFullScreenAd::Forget() {
    ++generation_;
    // An ad on screen stays Showing until its overlay closes.
    if (state_ != State::Showing) state_ = State::Idle;
}

}  // namespace sw::ads

/*
 * Simulates a full-screen ad that moves between idle, loading, loaded and showing. A load finishes
 * in a callback after the core's latency, and a show lasts until the overlay reports that it
 * closed. Callbacks hold weak references, so they do nothing once the ad is gone. The closed event
 * goes out through the event lane, after the state is already idle.
 */
#include "platform/ads/SimInterstitialAd.h"

namespace sw::ads {

SimInterstitialAd::SimInterstitialAd(std::weak_ptr<SimAdCore> core, std::weak_ptr<SimEventLane> lane,
                                     std::string adUnitId)
    : core_(std::move(core)), lane_(std::move(lane)), unit_(std::move(adUnitId)) {}

void SimInterstitialAd::LoadAd(const AdRequest&) {
    auto core = core_.lock();
    if (!core || state_ == State::Showing) return;
    ++loads_;
    state_ = State::Loading;
    // Two loads in quick succession leave two callbacks pending with generations 1 and 2; the
    // first finds 1 != 2 and returns, so one outcome is rolled.
    int gen = ++generation_;
    std::weak_ptr<SimInterstitialAd> self = weak_from_this();
    std::weak_ptr<SimAdCore> weakCore = core_;
    core->After(core->settings().latency, [self, weakCore, gen] {
        auto ad = self.lock();
        auto c = weakCore.lock();
        if (!ad || !c || ad->generation_ != gen || ad->state_ != State::Loading) return;
        ad->state_ = c->RollLoad() == SimAdCore::LoadOutcome::Filled ? State::Loaded : State::Idle;
    });
}

void SimInterstitialAd::Show() {
    auto core = core_.lock();
    if (!core || state_ != State::Loaded) return;
    if (core->RollShowFailure()) {
        state_ = State::Idle;  // the ad is spent; nothing appears
        return;
    }
    AdOverlay::Spec spec;
    spec.kind = AdOverlay::Kind::Interstitial;
    spec.closeAfter = core->settings().closeAfter;
    spec.headline = "Jelly Jump Party";
    std::weak_ptr<SimInterstitialAd> self = weak_from_this();
    std::weak_ptr<SimEventLane> lane = lane_;
    bool shown = core->Present(spec, nullptr, [self, lane](bool) {
        auto ad = self.lock();
        if (!ad) return;
        ad->state_ = State::Idle;
        if (auto l = lane.lock())
            l->Raise([self] {
                if (auto a = self.lock()) a->OnAdClosed.Raise(a.get(), AdEventArgs{});
            });
    });
    if (shown) state_ = State::Showing;
}

void SimInterstitialAd::Destroy() {
    ++generation_;
    // A visible ad stays Showing until its overlay closes, which keeps LoadAd refused meanwhile.
    if (state_ != State::Showing) state_ = State::Idle;
}

}  // namespace sw::ads

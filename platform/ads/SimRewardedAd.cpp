/*
 * Simulates a rewarded video with a delayed load, a timed overlay and two events, one for the
 * reward and one for closing. A load is accepted unless the ad is showing, and a show only when it
 * is loaded. Both events are queued on the event lane, while the return to idle happens directly
 * in the close callback.
 */
#include "platform/ads/SimRewardedAd.h"

namespace sw::ads {

SimRewardedAd::SimRewardedAd(std::weak_ptr<SimAdCore> core, std::weak_ptr<SimEventLane> lane,
                             std::string adUnitId)
    : core_(std::move(core)), lane_(std::move(lane)), unit_(std::move(adUnitId)) {}

void SimRewardedAd::LoadAd(const AdRequest&) {
    auto core = core_.lock();
    if (!core || state_ == State::Showing) return;
    ++loads_;
    state_ = State::Loading;
    int gen = ++generation_;
    std::weak_ptr<SimRewardedAd> self = weak_from_this();
    std::weak_ptr<SimAdCore> weakCore = core_;
    core->After(core->settings().latency, [self, weakCore, gen] {
        auto ad = self.lock();
        auto c = weakCore.lock();
        if (!ad || !c || ad->generation_ != gen || ad->state_ != State::Loading) return;
        ad->state_ = c->RollLoad() == SimAdCore::LoadOutcome::Filled ? State::Loaded : State::Idle;
    });
}

void SimRewardedAd::Show() {
    auto core = core_.lock();
    if (!core || state_ != State::Loaded) return;
    if (core->RollShowFailure()) {
        state_ = State::Idle;
        return;
    }
    AdOverlay::Spec spec;
    spec.kind = AdOverlay::Kind::Rewarded;
    spec.videoSeconds = core->settings().rewardedSeconds;
    spec.headline = "Slime Spa Deluxe";
    std::weak_ptr<SimRewardedAd> self = weak_from_this();
    std::weak_ptr<SimEventLane> lane = lane_;
    // Wraps an event so that the ad is locked again when the lane runs it; an ad destroyed in
    // between raises nothing.
    auto raise = [self, lane](auto fn) {
        if (auto l = lane.lock())
            l->Raise([self, fn] {
                if (auto a = self.lock()) fn(*a);
            });
    };
    bool shown = core->Present(
        spec,
        [raise] { raise([](SimRewardedAd& a) {
                      a.OnUserEarnedReward.Raise(&a, Reward{"coins", 1});
                  }); },
        [self, raise](bool) {
            // Reset outside the lane, so the ad can load again even if the lane is gone.
            if (auto ad = self.lock()) ad->state_ = State::Idle;
            raise([](SimRewardedAd& a) { a.OnAdClosed.Raise(&a, AdEventArgs{}); });
        });
    if (shown) state_ = State::Showing;
}

}  // namespace sw::ads

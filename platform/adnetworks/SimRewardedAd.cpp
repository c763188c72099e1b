/*
 * Gives the shared full-screen ad a video length and two events, one for the reward and one for
 * closing. As with the interstitial, the ad must be owned by a shared_ptr for its load results and
 * events to arrive.
 */
#include "platform/adnetworks/SimRewardedAd.h"

namespace sw::ads {

SimRewardedAd::SimRewardedAd(std::weak_ptr<SimAdCore> core, std::weak_ptr<SimEventLane> lane,
                             std::string adUnitId)
    : SimFullScreenAd(std::move(core), std::move(lane), std::move(adUnitId)) {}

void SimRewardedAd::LoadAd(const AdRequest&) {
    Load(weak_from_this());
}

void SimRewardedAd::Show() {
    auto core = CoreToShow();
    if (!core) return;
    AdOverlay::Spec spec;
    spec.kind = AdOverlay::Kind::Rewarded;
    spec.videoSeconds = core->settings().rewardedSeconds;
    spec.headline = "Slime Spa Deluxe";
    std::weak_ptr<SimRewardedAd> self = weak_from_this();
    Present(
        self, *core, spec,
        [self] {
            // The lock keeps the ad alive while its handlers run.
            if (auto a = self.lock()) a->OnUserEarnedReward.Raise(a.get(), Reward{"coins", 1});
        },
        [self] {
            if (auto a = self.lock()) a->OnAdClosed.Raise(a.get(), AdEventArgs{});
        });
}

}  // namespace sw::ads

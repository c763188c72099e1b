/*
 * Gives the shared full-screen ad the interstitial's look and its closed event. The ad must be
 * owned by a shared_ptr: without one weak_from_this() is empty, and the result of a load would be
 * dropped.
 */
#include "platform/adnetworks/SimInterstitialAd.h"

namespace sw::ads {

SimInterstitialAd::SimInterstitialAd(std::weak_ptr<SimAdCore> core, std::weak_ptr<SimEventLane> lane,
                                     std::string adUnitId)
    : SimFullScreenAd(std::move(core), std::move(lane), std::move(adUnitId)) {}

void SimInterstitialAd::LoadAd(const AdRequest&) {
    Load(weak_from_this());
}

void SimInterstitialAd::Show() {
    auto core = CoreToShow();
    if (!core) return;
    AdOverlay::Spec spec;
    spec.kind = AdOverlay::Kind::Interstitial;
    spec.closeAfter = core->settings().closeAfter;
    spec.headline = "Jelly Jump Party";
    std::weak_ptr<SimInterstitialAd> self = weak_from_this();
    // No earned callback, as closing is the only event here.
    Present(self, *core, spec, nullptr, [self] {
        if (auto a = self.lock()) a->OnAdClosed.Raise(a.get(), AdEventArgs{});
    });
}

void SimInterstitialAd::Destroy() {
    Forget();
}

}  // namespace sw::ads

/*
 * Acts as a handle on a banner record kept by the core. Loads, hides and shows change that record,
 * and the core draws the result; once the core is gone, a load does nothing.
 */
#include "platform/adnetworks/SimBannerView.h"

namespace sw::ads {

SimBannerView::SimBannerView(std::weak_ptr<SimAdCore> core, std::shared_ptr<SimAdCore::Banner> banner)
    : core_(std::move(core)), banner_(std::move(banner)) {}

void SimBannerView::LoadAd(const AdRequest&) {
    auto core = core_.lock();
    if (!core) return;
    int gen = ++generation_;
    std::weak_ptr<SimAdCore> weakCore = core_;
    // The view lives in the network: its load completes even if this handle is dropped.
    std::shared_ptr<SimAdCore::Banner> banner = banner_;
    std::weak_ptr<SimBannerView> self = weak_from_this();
    core->After(core->settings().latency, [weakCore, banner, self, gen] {
        auto c = weakCore.lock();
        if (!c) return;
        // With two loads pending, the first holds 1 while generation_ is 2, so only the second
        // rolls.
        if (auto v = self.lock(); v && v->generation_ != gen) return;
        if (c->RollLoad() == SimAdCore::LoadOutcome::Filled) c->BannerLoaded(*banner);
    });
}

void SimBannerView::Hide() {
    // The flag is kept even before a load fills, so a banner hidden early stays invisible when it
    // loads.
    banner_->hidden = true;
    if (auto core = core_.lock()) core->BannerVisibility(*banner_);
}

void SimBannerView::Show() {
    banner_->hidden = false;
    if (auto core = core_.lock()) core->BannerVisibility(*banner_);
}

}  // namespace sw::ads

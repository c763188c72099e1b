#pragma once
#include <memory>

#include "platform/adnetworks/BannerView.h"
#include "platform/adnetworks/SimAdCore.h"

namespace sw::ads {

// The simulated network's banner: drawn at its anchor once a load fills, until hidden.
class SimBannerView : public BannerView, public std::enable_shared_from_this<SimBannerView> {
public:
    SimBannerView(std::weak_ptr<SimAdCore> core, std::shared_ptr<SimAdCore::Banner> banner);
    void LoadAd(const AdRequest& request) override;
    void Hide() override;
    void Show() override;
    const SimAdCore::Banner& state() const { return *banner_; }

private:
    std::weak_ptr<SimAdCore> core_;
    std::shared_ptr<SimAdCore::Banner> banner_;
    int generation_ = 0;
};

}  // namespace sw::ads

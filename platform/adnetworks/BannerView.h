#pragma once
// A banner of the first network. Once loaded it is displayed without a show call.
#include "platform/adnetworks/AdTypes.h"

namespace sw::ads {

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

}  // namespace sw::ads

#pragma once
// A full-screen ad of the first network, made by AdmobClient::CreateInterstitial.
#include "platform/adnetworks/AdEvent.h"
#include "platform/adnetworks/AdTypes.h"

namespace sw::ads {

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    // Starts loading; a load after Destroy makes the object loadable and showable again.
    virtual void LoadAd(const AdRequest& request) = 0;
    // Safe from any thread.
    virtual bool IsLoaded() const = 0;
    // Shows it if loaded; otherwise nothing happens.
    virtual void Show() = 0;
    // Releases the loaded ad; the object stays usable for a later load.
    virtual void Destroy() = 0;

    // Raised when the player closes the ad, possibly on a thread of the network's own.
    AdEvent<AdEventArgs> OnAdClosed;
};

}  // namespace sw::ads

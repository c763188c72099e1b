#pragma once
#include <memory>
#include <string>

#include "platform/adnetworks/InterstitialAd.h"
#include "platform/adnetworks/jni/JniFullScreenAd.h"

namespace sw::ads {

// The first network's interstitial over the bridge. Its close is raised on the main thread.
class JniInterstitialAd : public InterstitialAd {
public:
    explicit JniInterstitialAd(std::shared_ptr<JniAdmobCore> core, const std::string& adUnitId);

    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override;
    void Show() override;
    void Destroy() override;

private:
    std::shared_ptr<JniFullScreenAd> ad_;
};

}  // namespace sw::ads

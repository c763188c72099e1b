#pragma once
#include <memory>
#include <string>

#include "platform/adnetworks/RewardedAd.h"
#include "platform/adnetworks/jni/JniFullScreenAd.h"

namespace sw::ads {

// The first network's rewarded video over the bridge: one reward per video watched to the
// end, before its close, both raised on the main thread.
class JniRewardedAd : public RewardedAd {
public:
    explicit JniRewardedAd(std::shared_ptr<JniAdmobCore> core, const std::string& adUnitId);

    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override;
    void Show() override;

private:
    std::shared_ptr<JniFullScreenAd> ad_;
};

}  // namespace sw::ads

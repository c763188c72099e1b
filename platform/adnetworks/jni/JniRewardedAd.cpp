/*
 * Wraps a JniFullScreenAd created as rewarded, forwards the load and show calls to it, and raises
 * its reward and close as this object's own events.
 */
#include "platform/adnetworks/jni/JniRewardedAd.h"

namespace sw::ads {

JniRewardedAd::JniRewardedAd(std::shared_ptr<JniAdmobCore> core, const std::string& adUnitId)
    : ad_(std::make_shared<JniFullScreenAd>(core, adUnitId, true)) {
    // The returned id goes with each call to Java.
    ad_->Attach(core->AddAd(ad_));
    ad_->onEarned = [this](const Reward& r) { OnUserEarnedReward.Raise(this, r); };
    ad_->onClosed = [this] { OnAdClosed.Raise(this, AdEventArgs{}); };
}

void JniRewardedAd::LoadAd(const AdRequest&) {
    ad_->Load();
}
bool JniRewardedAd::IsLoaded() const {
    return ad_->IsLoaded();
}
void JniRewardedAd::Show() {
    ad_->Show();
}

}  // namespace sw::ads

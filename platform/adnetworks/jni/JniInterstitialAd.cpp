#include "platform/adnetworks/jni/JniInterstitialAd.h"

namespace sw::ads {

JniInterstitialAd::JniInterstitialAd(std::shared_ptr<JniAdmobCore> core, const std::string& adUnitId)
    : ad_(std::make_shared<JniFullScreenAd>(core, adUnitId, false)) {
    ad_->Attach(core->AddAd(ad_));
    // The ad's state dies with this object, so these never outlive it.
    ad_->onClosed = [this] { OnAdClosed.Raise(this, AdEventArgs{}); };
}

void JniInterstitialAd::LoadAd(const AdRequest&) {
    ad_->Load();
}
bool JniInterstitialAd::IsLoaded() const {
    return ad_->IsLoaded();
}
void JniInterstitialAd::Show() {
    ad_->Show();
}
void JniInterstitialAd::Destroy() {
    ad_->Destroy();
}

}  // namespace sw::ads

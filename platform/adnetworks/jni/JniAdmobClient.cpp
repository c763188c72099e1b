#include "platform/adnetworks/jni/JniAdmobClient.h"

#include "platform/adnetworks/jni/JniBannerView.h"
#include "platform/adnetworks/jni/JniClasses.h"
#include "platform/adnetworks/jni/JniInterstitialAd.h"
#include "platform/adnetworks/jni/JniRewardedAd.h"

namespace sw::ads {

JniAdmobClient::JniAdmobClient(std::shared_ptr<JniGlobalRef> network)
    : engine_(&Engine::Get()), core_(std::make_shared<JniAdmobCore>(*engine_, std::move(network))) {
    core_->onInitialized = [this](const JniAdmobEvent& e) {
        // Once, however often the network says so. A failed start still answers (not ready).
        if (initialized_) return;
        initialized_ = true;
        if (onInit_) onInit_(InitializationStatus{e.ticket >= 0});
    };
}

JniAdmobClient::~JniAdmobClient() {
    // Ads the adapter still holds stay inert; no answer reaches anyone after this.
    core_->Close();
}

void JniAdmobClient::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    if (initializeCalled_) return;
    initializeCalled_ = true;
    onInit_ = std::move(onComplete);
    const JniClasses* k = JniClasses::Get();
    bool asked = core_->Invoke("initialize", 0, 0, [&](JNIEnv* env, jobject network, jobject callbacks) {
        env->CallVoidMethod(network, k->admob.initialize, callbacks);
    });
    if (!asked) {
        // No answer will come: the handler still runs, in a later frame, on this thread.
        std::weak_ptr<JniAdmobCore> core = core_;
        engine_->Post([core] {
            if (auto c = core.lock())
                c->Deliver(JniAdmobEvent{JniAdmobEvent::Kind::Initialized, 0, -1, {}, 0});
        });
    }
}

std::shared_ptr<InterstitialAd> JniAdmobClient::CreateInterstitial(const std::string& adUnitId) {
    return std::make_shared<JniInterstitialAd>(core_, adUnitId);
}

std::shared_ptr<RewardedAd> JniAdmobClient::CreateRewarded(const std::string& adUnitId) {
    return std::make_shared<JniRewardedAd>(core_, adUnitId);
}

std::shared_ptr<BannerView> JniAdmobClient::CreateBanner(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) {
    return std::make_shared<JniBannerView>(core_, adUnitId, size, position);
}

void JniAdmobClient::RunOnMainThread(std::function<void()> action) {
    engine_->Post(std::move(action));
}

}  // namespace sw::ads

#pragma once
#include <functional>
#include <memory>

#include "platform/adnetworks/AdmobClient.h"
#include "platform/adnetworks/jni/JniAdmobCore.h"

namespace sw::ads {

// The first network's client over JNI: every call goes to the Java network on the calling
// (main) thread; every answer, from whatever Java thread, is moved to the main thread through
// the engine's post and kept to the promises the adapters rely on (platform/adnetworks/BRIDGES.md).
// Made and destroyed on the main thread.
class JniAdmobClient : public AdmobClient {
public:
    explicit JniAdmobClient(std::shared_ptr<JniGlobalRef> network);
    ~JniAdmobClient() override;

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    void RunOnMainThread(std::function<void()> action) override;

private:
    Engine* engine_;
    std::shared_ptr<JniAdmobCore> core_;
    bool initializeCalled_ = false, initialized_ = false;
    std::function<void(const InitializationStatus&)> onInit_;
};

}  // namespace sw::ads

#pragma once
#include <jni.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/adnetworks/VideoAdsClient.h"
#include "platform/adnetworks/jni/JniGlobalRef.h"
#include "platform/adnetworks/jni/JniVideoEvent.h"

namespace sw::ads {

// The second network's client over JNI. Every call goes to the Java network on the calling
// (main) thread; every answer is moved to the main thread through the engine's post, and the
// listeners hear exactly what platform/adnetworks/BRIDGES.md promises: one answer per load
// (the bridge answers a lost one itself), a show answered by a failure or by a start and one
// completion, a shown placement spent, names as they were given. Made and destroyed on the
// main thread.
class JniVideoAdsClient : public VideoAdsClient, public EngineSystem {
public:
    struct Settings {
        float answerSeconds = 30;  // a load or a show the network leaves unanswered this long fails
        float longestShow = 600;   // a show that started and never ended is taken as ended
    };
    explicit JniVideoAdsClient(std::shared_ptr<JniGlobalRef> network)
        : JniVideoAdsClient(network, Settings{}) {}
    JniVideoAdsClient(std::shared_ptr<JniGlobalRef> network, Settings settings);
    ~JniVideoAdsClient() override;

    void Initialize(const std::string& gameId, bool testMode) override;
    void Load(const std::string& placement, VideoAdsLoadListener* listener) override;
    void Show(const std::string& placement, VideoAdsShowListener* listener) override;

    void Update(float dt, float unscaledDt) override;
    // An answer on the main thread.
    void Deliver(const JniVideoEvent& e);

private:
    enum class Init { NotAsked, Waiting, Ready, Failed };
    struct PendingLoad {
        std::string placement;
        VideoAdsLoadListener* listener;
        float due;
        bool held;  // waits for the network to be ready
    };
    struct PendingShow {
        std::string placement;
        VideoAdsShowListener* listener;
        float due;
        bool started = false;
    };
    using Call = std::function<void(JNIEnv*, jobject network, jobject callbacks)>;
    bool Invoke(const std::string& what, std::int64_t ticket, const Call& call);
    void AskLoad(std::int64_t ticket, PendingLoad& load);
    void AnswerLoad(std::int64_t ticket, bool filled, VideoAdsLoadError error, const std::string& message);
    void Started(std::int64_t ticket, PendingShow& show);
    void EndShow(std::int64_t ticket, bool failed, int code, const std::string& message);
    // Runs `fn` in a later frame unless the client is gone by then.
    void Later(std::function<void(JniVideoAdsClient&)> fn);

    Engine* engine_;
    std::shared_ptr<JniGlobalRef> network_;
    Settings settings_;
    std::int64_t gate_;
    std::shared_ptr<std::atomic<bool>> alive_;
    Init init_ = Init::NotAsked;
    std::int64_t tickets_ = 0;
    std::map<std::int64_t, PendingLoad> loads_;
    std::map<std::int64_t, PendingShow> shows_;
    std::map<std::string, bool> loaded_;
    int covering_ = 0;
};

}  // namespace sw::ads

#pragma once
// What the first network's client and its ads share: the Java network, the gate its answers
// come through, and the ads by number. The ads keep it; once the client has gone it is closed
// and the ads do nothing more.
#include <jni.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Engine.h"
#include "platform/adnetworks/jni/JniAdmobAd.h"
#include "platform/adnetworks/jni/JniGlobalRef.h"

namespace sw::ads {

class JniAdmobCore : public EngineSystem {
public:
    JniAdmobCore(Engine& engine, std::shared_ptr<JniGlobalRef> network);
    ~JniAdmobCore() override;
    JniAdmobCore(const JniAdmobCore&) = delete;
    JniAdmobCore& operator=(const JniAdmobCore&) = delete;

    Engine& engine() { return *engine_; }
    bool open() const { return open_; }
    int AddAd(std::weak_ptr<JniAdmobAd> ad);

    // Calls the network on the main thread: `call(env, network, callbacks)` gets a fresh
    // callbacks object for (ad, ticket). A Java exception is logged as "admob bridge: WHAT
    // failed: ..." and gives false; so does a closed core.
    using Call = std::function<void(JNIEnv*, jobject network, jobject callbacks)>;
    bool Invoke(const char* what, int ad, std::int64_t ticket, const Call& call);
    std::int64_t NextTicket() { return ++tickets_; }

    // The client's end: no answer gets in any more, the network is told, the ads stop.
    void Close();
    // An answer on the main thread.
    void Deliver(const JniAdmobEvent& e);
    std::function<void(const JniAdmobEvent&)> onInitialized;

    void Update(float dt, float unscaledDt) override;

    std::int64_t gate() const { return gate_; }

private:
    std::shared_ptr<JniAdmobAd> Ad(int id);

    Engine* engine_;
    std::shared_ptr<JniGlobalRef> network_;
    std::int64_t gate_;
    std::atomic<bool> open_{true};
    std::int64_t tickets_ = 0;
    std::mutex adsMutex_;
    std::map<int, std::weak_ptr<JniAdmobAd>> ads_;
    int nextAd_ = 0;
};

}  // namespace sw::ads

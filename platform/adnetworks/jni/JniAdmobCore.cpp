/*
 * Carries calls from the client and its ads to the Java network and hands each answer to the ad it
 * names. A call goes out with a callbacks object made from the gate, the ad's number and a ticket;
 * the answer comes back as an event and is matched by that number. Ads are held weakly, so this
 * table never keeps one alive.
 */
#include "platform/adnetworks/jni/JniAdmobCore.h"

#include <vector>

#include "platform/adnetworks/jni/JavaVmLink.h"
#include "platform/adnetworks/jni/JniCallbackGate.h"
#include "platform/adnetworks/jni/JniClasses.h"
#include "platform/adnetworks/jni/JniException.h"
#include "platform/adnetworks/jni/JniLocalFrame.h"

namespace sw::ads {

JniAdmobCore::JniAdmobCore(Engine& engine, std::shared_ptr<JniGlobalRef> network)
    : engine_(&engine),
      network_(std::move(network)),
      gate_(JniCallbackGate::Open(engine, JniCallbackGate::Kind::Admob, this)) {
    engine_->AddSystem(this);
}

JniAdmobCore::~JniAdmobCore() {
    Close();
}

int JniAdmobCore::AddAd(std::weak_ptr<JniAdmobAd> ad) {
    std::lock_guard<std::mutex> lock(adsMutex_);
    // Numbers start at 1, which leaves 0 for calls that belong to no ad, such as the client's
    // initialize.
    ads_[++nextAd_] = std::move(ad);
    return nextAd_;
}

std::shared_ptr<JniAdmobAd> JniAdmobCore::Ad(int id) {
    std::lock_guard<std::mutex> lock(adsMutex_);
    auto it = ads_.find(id);
    return it == ads_.end() ? nullptr : it->second.lock();
}

bool JniAdmobCore::Invoke(const char* what, int ad, std::int64_t ticket, const Call& call) {
    const JniClasses* k = JniClasses::Get();
    JNIEnv* env = JavaVmLink::Env();
    if (!open_ || !k || !env || !network_ || !network_->get()) return false;
    JniLocalFrame frame(env);
    jobject callbacks = env->NewObject(static_cast<jclass>(k->admobCallbacks->get()), k->admobCallbacksNew,
                                       jlong(gate_), jint(ad), jlong(ticket));
    if (callbacks) call(env, network_->get(), callbacks);
    // Reached also when NewObject gave null, as a Java exception left pending would upset the next
    // JNI calls on this thread.
    std::string error = JniException::Take(env);
    if (error.empty() && callbacks) return true;
    engine_->Log(std::string("admob bridge: ") + what + " failed: " + (error.empty() ? "no memory" : error));
    return false;
}

void JniAdmobCore::Close() {
    // The exchange lets one caller through, so the destructor's call after the client's own does
    // nothing.
    if (!open_.exchange(false)) return;
    JniCallbackGate::Close(gate_);
    engine_->RemoveSystem(this);
    std::vector<std::shared_ptr<JniAdmobAd>> ads;
    {
        std::lock_guard<std::mutex> lock(adsMutex_);
        for (auto& [id, weak] : ads_)
            if (auto a = weak.lock()) ads.push_back(a);
        ads_.clear();
    }
    // Called with the mutex released, since an ad that reached back into AddAd would otherwise
    // deadlock; the shared pointers keep the ads alive meanwhile.
    for (auto& a : ads) a->ClientGone();
    const JniClasses* k = JniClasses::Get();
    JNIEnv* env = JavaVmLink::Env();
    if (k && env && network_ && network_->get()) {
        JniLocalFrame frame(env);
        env->CallVoidMethod(network_->get(), k->admob.shutdown);
        std::string error = JniException::Take(env);
        if (!error.empty()) engine_->Log("admob bridge: shutdown failed: " + error);
    }
    // The client's handler captures the client, and ads can keep this core after the client has
    // gone.
    onInitialized = nullptr;
}

void JniAdmobCore::Deliver(const JniAdmobEvent& e) {
    if (!open_) return;
    if (e.kind == JniAdmobEvent::Kind::Initialized) {
        if (onInitialized) onInitialized(e);
        return;
    }
    if (auto ad = Ad(e.ad)) ad->OnAnswer(e);
}

void JniAdmobCore::Update(float, float) {
    std::vector<std::shared_ptr<JniAdmobAd>> ads;
    {
        std::lock_guard<std::mutex> lock(adsMutex_);
        for (auto& [id, weak] : ads_)
            if (auto a = weak.lock()) ads.push_back(a);
    }
    for (auto& a : ads) a->Tick(engine_->realTime());
}

}  // namespace sw::ads

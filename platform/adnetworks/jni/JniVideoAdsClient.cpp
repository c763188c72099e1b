/*
 * Runs the video network's initialisation, loads and shows, and reports each result to the
 * listener given with the request. A request is stored under a fresh ticket, Invoke sends it to
 * Java with a callbacks object carrying that ticket, and the answer returns through the gate to
 * Deliver. AnswerLoad and EndShow remove the entry before telling the listener, so a second answer
 * finds nothing. Loads made while initialisation is pending are held until it ends, and Update
 * ends requests whose time has run out.
 */
#include "platform/adnetworks/jni/JniVideoAdsClient.h"

#include <vector>

#include "platform/adnetworks/jni/JavaVmLink.h"
#include "platform/adnetworks/jni/JniAdShield.h"
#include "platform/adnetworks/jni/JniCallbackGate.h"
#include "platform/adnetworks/jni/JniClasses.h"
#include "platform/adnetworks/jni/JniException.h"
#include "platform/adnetworks/jni/JniLocalFrame.h"
#include "platform/adnetworks/jni/JniStrings.h"

namespace sw::ads {

using Kind = JniVideoEvent::Kind;

namespace {

// A code outside the known range becomes Internal instead of an invalid enum value. This relies on
// InvalidArgument being the highest value; the two functions below work the same way with their
// own limits.
VideoAdsLoadError LoadError(int code) {
    return code >= 0 && code <= int(VideoAdsLoadError::InvalidArgument) ? VideoAdsLoadError(code)
                                                                        : VideoAdsLoadError::Internal;
}
VideoAdsShowError ShowError(int code) {
    return code >= 0 && code <= int(VideoAdsShowError::AlreadyShowing) ? VideoAdsShowError(code)
                                                                       : VideoAdsShowError::Internal;
}
ShowCompletionState Completion(int code) {
    return code >= 0 && code <= int(ShowCompletionState::Undetermined) ? ShowCompletionState(code)
                                                                       : ShowCompletionState::Undetermined;
}

}  // namespace

// The gate is opened with *engine_, so engine_ has to be declared before gate_ in the class.
JniVideoAdsClient::JniVideoAdsClient(std::shared_ptr<JniGlobalRef> network, Settings settings)
    : engine_(&Engine::Get()),
      network_(std::move(network)),
      settings_(settings),
      gate_(JniCallbackGate::Open(*engine_, JniCallbackGate::Kind::Video, this)),
      alive_(std::make_shared<std::atomic<bool>>(true)) {
    engine_->AddSystem(this);
}

JniVideoAdsClient::~JniVideoAdsClient() {
    // From here on no listener hears anything: answers are refused, what waits is dropped.
    JniCallbackGate::Close(gate_);
    *alive_ = false;
    engine_->RemoveSystem(this);
    loads_.clear();
    shows_.clear();
    // Shows still on screen will get no EndShow now, so their shield raises are undone here: with
    // two of them, Lower runs twice.
    for (; covering_ > 0; --covering_) JniAdShield::Lower();
    const JniClasses* k = JniClasses::Get();
    JNIEnv* env = JavaVmLink::Env();
    // Calls Java directly because shutdown takes no callbacks object. A failure is only logged,
    // and Take leaves no exception pending on the thread.
    if (k && env && network_ && network_->get()) {
        JniLocalFrame frame(env);
        env->CallVoidMethod(network_->get(), k->video.shutdown);
        std::string error = JniException::Take(env);
        if (!error.empty()) engine_->Log("video network bridge: shutdown failed: " + error);
    }
}

// Posts work that may outlive the client. The task holds its own share of the flag and touches
// this only while the flag is true.
void JniVideoAdsClient::Later(std::function<void(JniVideoAdsClient&)> fn) {
    std::shared_ptr<std::atomic<bool>> alive = alive_;
    engine_->Post([this, alive, fn = std::move(fn)] {
        if (*alive) fn(*this);
    });
}

// True means only that the Java call was made without an exception; the result comes later through
// Deliver. On false no answer can be counted on, so callers post a failure themselves.
bool JniVideoAdsClient::Invoke(const std::string& what, std::int64_t ticket, const Call& call) {
    const JniClasses* k = JniClasses::Get();
    JNIEnv* env = JavaVmLink::Env();
    if (!k || !env || !network_ || !network_->get()) {
        engine_->Log("video network bridge: " + what + " failed: no Java network");
        return false;
    }
    JniLocalFrame frame(env);
    // The arguments go through C varargs, which do not convert to the constructor's (JJ)V, hence
    // the explicit jlong casts.
    jobject callbacks = env->NewObject(static_cast<jclass>(k->videoCallbacks->get()), k->videoCallbacksNew,
                                       jlong(gate_), jlong(ticket));
    if (callbacks) call(env, network_->get(), callbacks);
    // Also catches a call that was skipped because its string could not be made, since that leaves
    // an exception pending.
    std::string error = JniException::Take(env);
    if (error.empty() && callbacks) return true;
    engine_->Log("video network bridge: " + what + " failed: " + (error.empty() ? "no memory" : error));
    return false;
}

void JniVideoAdsClient::Initialize(const std::string& gameId, bool testMode) {
    // Only the first call counts; a failed start is not tried again.
    if (init_ != Init::NotAsked) return;
    init_ = Init::Waiting;
    // May be null here, but Invoke checks the table before it runs the lambda that uses it.
    const JniClasses* k = JniClasses::Get();
    bool asked = Invoke("initialize", 0, [&](JNIEnv* env, jobject network, jobject callbacks) {
        jstring id = JniStrings::ToJava(env, gameId);
        if (id) env->CallVoidMethod(network, k->video.initialize, id, jboolean(testMode), callbacks);
    });
    // Posted as an ordinary event, so that Deliver also answers the held loads.
    if (!asked)
        Later([](JniVideoAdsClient& c) { c.Deliver({Kind::InitializationFailed, 0, 0, "no start"}); });
}

void JniVideoAdsClient::Load(const std::string& placement, VideoAdsLoadListener* listener) {
    std::int64_t ticket = ++tickets_;
    // The entry exists before Java is asked, so the answer has something to find. A held load has
    // a deadline too and can expire before it is ever sent.
    PendingLoad& load = loads_[ticket] = {placement, listener, engine_->realTime() + settings_.answerSeconds,
                                          init_ == Init::Waiting};
    if (init_ == Init::NotAsked)  // nothing will make the network ready
        Later([ticket](JniVideoAdsClient& c) {
            c.AnswerLoad(ticket, false, VideoAdsLoadError::NotInitialized, "the network is not initialised");
        });
    else if (!load.held)
        AskLoad(ticket, load);
}

void JniVideoAdsClient::AskLoad(std::int64_t ticket, PendingLoad& load) {
    load.held = false;
    // The wait starts afresh once the network is really asked: with answerSeconds at 10, a load
    // held at 5 and sent at 12 is due at 22, not 15.
    load.due = engine_->realTime() + settings_.answerSeconds;
    const JniClasses* k = JniClasses::Get();
    const std::string placement = load.placement;
    bool asked = Invoke("load " + placement, ticket, [&](JNIEnv* env, jobject network, jobject callbacks) {
        jstring p = JniStrings::ToJava(env, placement);
        if (p) env->CallVoidMethod(network, k->video.load, p, callbacks);
    });
    if (!asked)
        Later([ticket](JniVideoAdsClient& c) {
            c.AnswerLoad(ticket, false, VideoAdsLoadError::Internal, "the network could not be asked");
        });
}

void JniVideoAdsClient::AnswerLoad(std::int64_t ticket, bool filled, VideoAdsLoadError error,
                                   const std::string& message) {
    auto it = loads_.find(ticket);
    if (it == loads_.end()) return;  // answered already: a late or second answer
    // Taken out of the map before the listener is called, because the listener may start another
    // load or show.
    PendingLoad load = std::move(it->second);
    loads_.erase(it);
    // Set before the listener runs, so that it can call Show from within OnLoadComplete.
    loaded_[load.placement] = filled;
    if (!load.listener) return;
    // The name as it was given, whatever the network wrote back.
    if (filled)
        load.listener->OnLoadComplete(load.placement);
    else
        load.listener->OnLoadFailed(load.placement, error, message);
}

void JniVideoAdsClient::Show(const std::string& placement, VideoAdsShowListener* listener) {
    std::int64_t ticket = ++tickets_;
    // Stores an entry even for a show that is refused at once, so that EndShow can find the
    // listener and report the failure in the usual way, from a posted task.
    auto failNow = [&](VideoAdsShowError e, std::string message) {
        shows_[ticket] = {placement, listener, engine_->realTime() + settings_.answerSeconds};
        Later([ticket, e, message](JniVideoAdsClient& c) { c.EndShow(ticket, true, int(e), message); });
    };
    if (init_ == Init::NotAsked || init_ == Init::Waiting)
        return failNow(VideoAdsShowError::NotInitialized, "the network is not ready");
    // A placement not seen before gets a false entry here and is refused as not ready.
    if (!loaded_[placement])
        return failNow(VideoAdsShowError::NotReady, "placement " + placement + " is not ready");
    // A second Show before the next filled load is therefore refused with NotReady.
    loaded_[placement] = false;  // spent, whatever the network answers
    shows_[ticket] = {placement, listener, engine_->realTime() + settings_.answerSeconds};
    const JniClasses* k = JniClasses::Get();
    bool asked = Invoke("show " + placement, ticket, [&](JNIEnv* env, jobject network, jobject callbacks) {
        jstring p = JniStrings::ToJava(env, placement);
        if (p) env->CallVoidMethod(network, k->video.show, p, callbacks);
    });
    if (!asked)
        Later([ticket](JniVideoAdsClient& c) {
            c.EndShow(ticket, true, int(VideoAdsShowError::Internal), "the network could not be asked");
        });
}

// Does its work once per show, whichever of start, click or completion arrives first. The deadline
// moves from answerSeconds to longestShow, since a video that is playing may stay silent for long.
void JniVideoAdsClient::Started(std::int64_t ticket, PendingShow& show) {
    if (show.started) return;
    show.started = true;
    show.due = engine_->realTime() + settings_.longestShow;
    ++covering_;
    JniAdShield::Raise();
    engine_->Log("ad on screen: video network " + show.placement);  // which network took it
    if (show.listener) show.listener->OnShowStarted(show.placement);
    (void)ticket;
}

void JniVideoAdsClient::EndShow(std::int64_t ticket, bool failed, int code, const std::string& message) {
    auto it = shows_.find(ticket);
    if (it == shows_.end()) return;
    PendingShow show = std::move(it->second);
    shows_.erase(it);
    // Only a started show raised the shield, so only such a show lowers it.
    if (show.started) {
        --covering_;
        JniAdShield::Lower();
    }
    if (!show.listener) return;
    // A listener that heard OnShowStarted gets OnShowComplete even on failure, with Undetermined;
    // OnShowFailed is kept for shows that did not start.
    if (!show.started && failed)
        show.listener->OnShowFailed(show.placement, ShowError(code), message);
    else  // a failure once it was on screen still ends the show it started
        show.listener->OnShowComplete(show.placement,
                                      failed ? ShowCompletionState::Undetermined : Completion(code));
}

void JniVideoAdsClient::Deliver(const JniVideoEvent& e) {
    switch (e.kind) {
        case Kind::Initialized:
        case Kind::InitializationFailed: {
            if (init_ != Init::Waiting) return;  // told twice, or not asked
            init_ = e.kind == Kind::Initialized ? Init::Ready : Init::Failed;
            if (init_ == Init::Failed)
                engine_->Log("video network bridge: initialisation failed: " + e.message);
            // The tickets are collected first because AnswerLoad erases from loads_ and a listener
            // may add to it, which the loop over the map must not meet.
            std::vector<std::int64_t> held;
            for (auto& [t, l] : loads_)
                if (l.held) held.push_back(t);
            for (std::int64_t t : held) {
                auto it = loads_.find(t);
                if (it == loads_.end()) continue;
                if (init_ == Init::Ready)
                    AskLoad(t, it->second);
                else
                    AnswerLoad(t, false, VideoAdsLoadError::NotInitialized, "the network could not start");
            }
            return;
        }
        case Kind::LoadComplete:
            // The error value is ignored when filled is true.
            return AnswerLoad(e.ticket, true, VideoAdsLoadError::Internal, {});
        case Kind::LoadFailed: {
            auto it = loads_.find(e.ticket);
            if (it != loads_.end() && it->second.held) return;  // not asked yet: not its answer
            return AnswerLoad(e.ticket, false, LoadError(e.code), e.message);
        }
        case Kind::ShowStart:
        case Kind::ShowClick: {
            // An unknown ticket belongs to a show that has already ended, for example by timeout.
            auto it = shows_.find(e.ticket);
            if (it == shows_.end()) return;
            Started(e.ticket, it->second);
            if (e.kind == Kind::ShowClick && it->second.listener)
                it->second.listener->OnShowClicked(it->second.placement);
            return;
        }
        case Kind::ShowComplete: {
            auto it = shows_.find(e.ticket);
            if (it == shows_.end()) return;
            // The listener thus hears the start before the completion, and the shield is raised
            // before EndShow lowers it.
            Started(e.ticket, it->second);  // a completion without its start still had one
            return EndShow(e.ticket, false, e.code, {});
        }
        case Kind::ShowFailed:
            return EndShow(e.ticket, true, e.code, e.message);
    }
}

// Compares deadlines with the engine's real time and ignores the passed values. As in Deliver, the
// tickets are gathered before any listener can change the maps.
void JniVideoAdsClient::Update(float, float) {
    const float now = engine_->realTime();
    std::vector<std::int64_t> late;
    for (auto& [t, l] : loads_)
        if (now >= l.due) late.push_back(t);
    for (std::int64_t t : late) {
        engine_->Log("video network bridge: no answer to the load of " + loads_[t].placement);
        AnswerLoad(t, false, VideoAdsLoadError::Internal, "the network did not answer");
    }
    late.clear();
    for (auto& [t, s] : shows_)
        if (now >= s.due) late.push_back(t);
    for (std::int64_t t : late) {
        engine_->Log("video network bridge: no answer to the show of " + shows_[t].placement);
        // A show that never started ends in OnShowFailed; one that ran past longestShow ends in
        // OnShowComplete with Undetermined and frees the shield.
        EndShow(t, true, int(VideoAdsShowError::Internal), "the network did not answer");
    }
}

}  // namespace sw::ads

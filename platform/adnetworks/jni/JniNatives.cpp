/*
 * Receives the Java callback objects' native calls and passes them on to the C++ clients. Each
 * callback function names its event kind and calls PostAdmob or PostVideo, which reads the client
 * handle and ticket from the Java object, copies the text and posts an event through
 * JniCallbackGate to the client's Deliver. Register binds these functions to their Java names, and
 * JniClasses::Load must call it before any callback can arrive.
 */
#include "platform/adnetworks/jni/JniNatives.h"

#include <exception>
#include <string>

#include "platform/adnetworks/jni/JniAdmobCore.h"
#include "platform/adnetworks/jni/JniBridges.h"
#include "platform/adnetworks/jni/JniCallbackGate.h"
#include "platform/adnetworks/jni/JniClasses.h"
#include "platform/adnetworks/jni/JniStrings.h"
#include "platform/adnetworks/jni/JniVideoAdsClient.h"

namespace sw::ads {

namespace {

using AK = JniAdmobEvent::Kind;
using VK = JniVideoEvent::Kind;

// Runs on the network's thread: reads the call the callbacks object answers, and posts the
// answer through its client's gate. Nothing may unwind into the VM.
void PostAdmob(JNIEnv* env, jobject self, AK kind, jstring text = nullptr, double amount = 0) {
    try {
        const JniClasses* k = JniClasses::Get();
        // The native methods are bound before the class table is published, so a call may find no
        // table yet; it is dropped.
        if (!k || !self) return;
        JniAdmobEvent e;
        e.kind = kind;
        // The fields and the text are read here because self and text are local references, valid
        // only during this call. The event then travels by value.
        e.ad = env->GetIntField(self, k->admobAd);
        e.ticket = env->GetLongField(self, k->admobTicket);
        e.text = JniStrings::ToUtf8(env, text);
        e.amount = amount;
        // The handle identifies the client to the gate. The kind goes with it because the cast
        // from void* is right only for an owner of that type.
        JniCallbackGate::Post(env->GetLongField(self, k->admobClient), JniCallbackGate::Kind::Admob,
                              [e](void* owner) { static_cast<JniAdmobCore*>(owner)->Deliver(e); });
    } catch (const std::exception&) {
        // Out of memory on the network's thread: this answer is lost, like one the network dropped.
    }
}

// Takes the same path as PostAdmob, for an object without an ad id. The code holds a load error, a
// show error or a completion state, and the client reads it according to the event's kind.
void PostVideo(JNIEnv* env, jobject self, VK kind, jstring message = nullptr, int code = 0) {
    try {
        const JniClasses* k = JniClasses::Get();
        if (!k || !self) return;
        JniVideoEvent e;
        e.kind = kind;
        e.ticket = env->GetLongField(self, k->videoTicket);
        e.code = code;
        e.message = JniStrings::ToUtf8(env, message);
        JniCallbackGate::Post(env->GetLongField(self, k->videoClient), JniCallbackGate::Kind::Video,
                              [e](void* owner) { static_cast<JniVideoAdsClient*>(owner)->Deliver(e); });
    } catch (const std::exception&) {
    }
}

void AdmobInitialized(JNIEnv* env, jobject self) {
    PostAdmob(env, self, AK::Initialized);
}
void AdmobLoaded(JNIEnv* env, jobject self) {
    PostAdmob(env, self, AK::Loaded);
}
void AdmobFailedToLoad(JNIEnv* env, jobject self, jstring message) {
    PostAdmob(env, self, AK::FailedToLoad, message);
}
void AdmobShowed(JNIEnv* env, jobject self) {
    PostAdmob(env, self, AK::Showed);
}
void AdmobFailedToShow(JNIEnv* env, jobject self, jstring message) {
    PostAdmob(env, self, AK::FailedToShow, message);
}
// The reward's type travels in the event's text, and JniFullScreenAd builds the Reward from that
// and the amount.
void AdmobEarned(JNIEnv* env, jobject self, jstring type, jdouble amount) {
    PostAdmob(env, self, AK::EarnedReward, type, amount);
}
void AdmobDismissed(JNIEnv* env, jobject self) {
    PostAdmob(env, self, AK::Dismissed);
}

void VideoInitialized(JNIEnv* env, jobject self) {
    PostVideo(env, self, VK::Initialized);
}
void VideoInitFailed(JNIEnv* env, jobject self, jstring message) {
    PostVideo(env, self, VK::InitializationFailed, message);
}
// The placement name from Java is ignored here and in the callbacks below: the client finds the
// name it was given by the ticket.
void VideoLoaded(JNIEnv* env, jobject self, jstring) {
    PostVideo(env, self, VK::LoadComplete);
}
// The number is passed on raw; JniVideoAdsClient checks its range before making it an enum value.
void VideoLoadFailed(JNIEnv* env, jobject self, jstring, jint error, jstring message) {
    PostVideo(env, self, VK::LoadFailed, message, error);
}
void VideoShowFailed(JNIEnv* env, jobject self, jstring, jint error, jstring message) {
    PostVideo(env, self, VK::ShowFailed, message, error);
}
void VideoShowStart(JNIEnv* env, jobject self, jstring) {
    PostVideo(env, self, VK::ShowStart);
}
void VideoShowClick(JNIEnv* env, jobject self, jstring) {
    PostVideo(env, self, VK::ShowClick);
}
void VideoShowComplete(JNIEnv* env, jobject self, jstring, jint state) {
    PostVideo(env, self, VK::ShowComplete, nullptr, state);
}

// Called from Java with both network objects. The catch keeps a C++ exception from unwinding into
// the VM.
void Install(JNIEnv* env, jclass, jobject admob, jobject video) {
    try {
        JniBridges::Install(env, admob, video);
    } catch (const std::exception&) {
    }
}

// The cast to void* drops the function's type, so the compiler cannot check it against the
// signature. They must be kept in step by hand: (Ljava/lang/String;D)V needs a jstring and a
// jdouble after the environment and the object, as AdmobEarned has.
template <class F>
JNINativeMethod Native(const char* name, const char* sig, F* fn) {
    return JNINativeMethod{const_cast<char*>(name), const_cast<char*>(sig), reinterpret_cast<void*>(fn)};
}

}  // namespace

// Stops at the first class that refuses its table. The exception this may leave pending is taken
// by JniClasses::Load.
bool JniNatives::Register(JNIEnv* env, jclass admobCallbacks, jclass videoCallbacks, jclass bridges) {
    const JNINativeMethod admob[] = {
        Native("onInitializationComplete", "()V", AdmobInitialized),
        Native("onAdLoaded", "()V", AdmobLoaded),
        Native("onAdFailedToLoad", "(Ljava/lang/String;)V", AdmobFailedToLoad),
        Native("onAdShowed", "()V", AdmobShowed),
        Native("onAdFailedToShow", "(Ljava/lang/String;)V", AdmobFailedToShow),
        Native("onUserEarnedReward", "(Ljava/lang/String;D)V", AdmobEarned),
        Native("onAdDismissed", "()V", AdmobDismissed),
    };
    const JNINativeMethod video[] = {
        Native("onInitializationComplete", "()V", VideoInitialized),
        Native("onInitializationFailed", "(Ljava/lang/String;)V", VideoInitFailed),
        Native("onLoadComplete", "(Ljava/lang/String;)V", VideoLoaded),
        Native("onLoadFailed", "(Ljava/lang/String;ILjava/lang/String;)V", VideoLoadFailed),
        Native("onShowFailed", "(Ljava/lang/String;ILjava/lang/String;)V", VideoShowFailed),
        Native("onShowStart", "(Ljava/lang/String;)V", VideoShowStart),
        Native("onShowClick", "(Ljava/lang/String;)V", VideoShowClick),
        Native("onShowComplete", "(Ljava/lang/String;I)V", VideoShowComplete),
    };
    // Install takes a jclass as its second parameter, so the Java method has to be static.
    const JNINativeMethod install[] = {
        Native("install", "(Lcom/slimeworks/ads/AdmobNetwork;Lcom/slimeworks/ads/VideoAdsNetwork;)V",
               Install),
    };
    return env->RegisterNatives(admobCallbacks, admob, jint(std::size(admob))) == JNI_OK &&
           env->RegisterNatives(videoCallbacks, video, jint(std::size(video))) == JNI_OK &&
           env->RegisterNatives(bridges, install, jint(std::size(install))) == JNI_OK;
}

}  // namespace sw::ads

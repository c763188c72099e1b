/*
 * Finds the ad bridges' Java classes, constructors, methods and fields by name and signature, and
 * caches their ids in one object. Load fills a private object, has JniNatives bind the native
 * methods, and only then publishes the object through the atomic pointer that Get reads. A failure
 * on the way leaves that pointer null, so a later Load starts again from nothing.
 */
#include "platform/adnetworks/jni/JniClasses.h"

#include <atomic>

#include "platform/adnetworks/jni/JniException.h"
#include "platform/adnetworks/jni/JniLocalFrame.h"
#include "platform/adnetworks/jni/JniNatives.h"

namespace sw::ads {

namespace {
// Set once, after the object is complete, so a thread that reads a non-null pointer also sees the
// filled fields.
std::atomic<const JniClasses*> g_classes{nullptr};
}

bool JniClasses::Load(JNIEnv* env, std::string& error) {
    if (g_classes) return true;
    JniLocalFrame frame(env);
    auto c = std::make_unique<JniClasses>();
    bool ok = true;
    // Once one lookup fails, the rest return null without calling JNI, which must not be entered
    // while the failed lookup's exception is pending. This also keeps a null class out of
    // GetMethodID and GetFieldID.
    auto cls = [&](const char* name) -> jclass {
        jclass k = ok ? env->FindClass(name) : nullptr;
        ok = ok && k;
        return k;
    };
    auto method = [&](jclass k, const char* name, const char* sig) -> jmethodID {
        jmethodID m = ok ? env->GetMethodID(k, name, sig) : nullptr;
        ok = ok && m;
        return m;
    };
    auto field = [&](jclass k, const char* name, const char* sig) -> jfieldID {
        jfieldID f = ok ? env->GetFieldID(k, name, sig) : nullptr;
        ok = ok && f;
        return f;
    };

    jclass ac = cls("com/slimeworks/ads/AdmobCallbacks");
    jclass vc = cls("com/slimeworks/ads/VideoAdsCallbacks");
    jclass an = cls("com/slimeworks/ads/AdmobNetwork");
    jclass vn = cls("com/slimeworks/ads/VideoAdsNetwork");
    jclass bridges = cls("com/slimeworks/ads/AdBridges");
    // The local references end with the frame, while NewObject needs the callback classes for as
    // long as the bridges run.
    if (ok) {
        c->admobCallbacks = std::make_unique<JniGlobalRef>(env, ac);
        c->videoCallbacks = std::make_unique<JniGlobalRef>(env, vc);
    }
    c->admobCallbacksNew = method(ac, "<init>", "(JIJ)V");
    c->videoCallbacksNew = method(vc, "<init>", "(JJ)V");
    c->admobClient = field(ac, "client", "J");
    c->admobAd = field(ac, "ad", "I");
    c->admobTicket = field(ac, "ticket", "J");
    c->videoClient = field(vc, "client", "J");
    c->videoTicket = field(vc, "ticket", "J");

    const char* cb = "Lcom/slimeworks/ads/AdmobCallbacks;";
    std::string s = std::string("(") + cb + ")V";
    std::string is = std::string("(I") + cb + ")V";
    // Gives (ILjava/lang/String;Lcom/slimeworks/ads/AdmobCallbacks;)V, that is an int, a string
    // and the callbacks object, returning void.
    std::string isc = std::string("(ILjava/lang/String;") + cb + ")V";
    c->admob.initialize = method(an, "initialize", s.c_str());
    c->admob.loadInterstitial = method(an, "loadInterstitial", isc.c_str());
    c->admob.showInterstitial = method(an, "showInterstitial", is.c_str());
    c->admob.destroyInterstitial = method(an, "destroyInterstitial", "(I)V");
    c->admob.loadRewarded = method(an, "loadRewarded", isc.c_str());
    c->admob.showRewarded = method(an, "showRewarded", is.c_str());
    c->admob.createBanner = method(an, "createBanner", "(ILjava/lang/String;II)V");
    c->admob.loadBanner = method(an, "loadBanner", is.c_str());
    c->admob.hideBanner = method(an, "hideBanner", "(I)V");
    c->admob.showBanner = method(an, "showBanner", "(I)V");
    c->admob.shutdown = method(an, "shutdown", "()V");

    const char* vcb = "Lcom/slimeworks/ads/VideoAdsCallbacks;";
    c->video.initialize =
        method(vn, "initialize", (std::string("(Ljava/lang/String;Z") + vcb + ")V").c_str());
    c->video.load = method(vn, "load", (std::string("(Ljava/lang/String;") + vcb + ")V").c_str());
    c->video.show = method(vn, "show", (std::string("(Ljava/lang/String;") + vcb + ")V").c_str());
    c->video.shutdown = method(vn, "shutdown", "()V");

    // Comes last, while the frame still holds the class references, and is skipped if a lookup
    // failed.
    ok = ok && JniNatives::Register(env, ac, vc, bridges);
    if (!ok) {
        error = JniException::Take(env);
        if (error.empty()) error = "the ad bridge classes do not match";
        return false;
    }
    g_classes = c.release();  // kept for the life of the process, like the classes themselves
    return true;
}

const JniClasses* JniClasses::Get() {
    return g_classes;
}

}  // namespace sw::ads

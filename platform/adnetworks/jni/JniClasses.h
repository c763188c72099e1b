#pragma once
// The Java classes and members the bridges use, looked up once on a thread that sees the
// application's classes (a thread the game attached later would only see the system's).
#include <jni.h>

#include <memory>
#include <string>

#include "platform/adnetworks/jni/JniGlobalRef.h"

namespace sw::ads {

struct JniClasses {
    std::unique_ptr<JniGlobalRef> admobCallbacks, videoCallbacks;
    jmethodID admobCallbacksNew = nullptr, videoCallbacksNew = nullptr;
    jfieldID admobClient = nullptr, admobAd = nullptr, admobTicket = nullptr;
    jfieldID videoClient = nullptr, videoTicket = nullptr;

    struct {
        jmethodID initialize, loadInterstitial, showInterstitial, destroyInterstitial, loadRewarded,
            showRewarded, createBanner, loadBanner, hideBanner, showBanner, shutdown;
    } admob{};
    struct {
        jmethodID initialize, load, show, shutdown;
    } video{};

    // Looks everything up and registers the native methods; false (an exception described
    // in `error`) if a class or member is missing.
    static bool Load(JNIEnv* env, std::string& error);
    // Null until Load succeeded.
    static const JniClasses* Get();
};

}  // namespace sw::ads

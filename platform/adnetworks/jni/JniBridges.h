#pragma once
// Plugs the Java networks into the game: once the VM is known and the Java side has handed
// its networks over, the ad adapters get JniAdmobClient and JniVideoAdsClient from AdClients.
#include <jni.h>

#include <string>

namespace sw::ads {

class JniBridges {
public:
    // Looks the bridge classes up and registers their native methods, on a thread that sees
    // the application's classes (JNI_OnLoad, or a test's main). False with the reason logged to
    // standard error if they do not match.
    static bool Start(JavaVM* vm, JNIEnv* env);
    // A null network keeps that network's default client.
    static void Install(JNIEnv* env, jobject admob, jobject video);
    // Back to the default clients (tests).
    static void Uninstall();
};

}  // namespace sw::ads

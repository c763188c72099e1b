/*
 * Installs factories that build the JNI clients around the Java network objects. Start comes
 * first, since the clients' calls need the VM and the classes it sets up; a client is built only
 * when its factory is called.
 */
#include "platform/adnetworks/jni/JniBridges.h"

#include <cstdio>
#include <memory>

#include "platform/adnetworks/AdClients.h"
#include "platform/adnetworks/jni/JavaVmLink.h"
#include "platform/adnetworks/jni/JniAdmobClient.h"
#include "platform/adnetworks/jni/JniClasses.h"
#include "platform/adnetworks/jni/JniVideoAdsClient.h"

namespace sw::ads {

bool JniBridges::Start(JavaVM* vm, JNIEnv* env) {
    JavaVmLink::Set(vm);
    std::string error;
    if (JniClasses::Load(env, error)) return true;
    std::fprintf(stderr, "ad bridges: %s\n", error.c_str());
    return false;
}

void JniBridges::Install(JNIEnv* env, jobject admob, jobject video) {
    AdClientFactories f;
    if (admob) {
        // The argument may be a local reference that ends with this native call, so a global one
        // is taken, shared by the factory and its clients.
        auto ref = std::make_shared<JniGlobalRef>(env, admob);
        f.admob = [ref]() -> std::unique_ptr<AdmobClient> { return std::make_unique<JniAdmobClient>(ref); };
    }
    if (video) {
        auto ref = std::make_shared<JniGlobalRef>(env, video);
        f.video = [ref]() -> std::unique_ptr<VideoAdsClient> {
            return std::make_unique<JniVideoAdsClient>(ref);
        };
    }
    SetAdClientFactories(std::move(f));
}

void JniBridges::Uninstall() {
    SetAdClientFactories({});
}

}  // namespace sw::ads

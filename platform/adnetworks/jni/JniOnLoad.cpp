// The entry the VM calls when Android loads the game's library: the bridges start here, on a
// thread that sees the application's classes.
#include <jni.h>

#include "platform/adnetworks/jni/JniBridges.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Without the bridge classes the game still runs, on its default ad clients.
    sw::ads::JniBridges::Start(vm, static_cast<JNIEnv*>(env));
    return JNI_VERSION_1_6;
}

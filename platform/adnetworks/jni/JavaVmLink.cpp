#include "platform/adnetworks/jni/JavaVmLink.h"

#include <atomic>

namespace sw::ads {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that Env() attached, when the thread ends: the VM keeps a Java thread
// object for every attached thread, and a thread that ends attached leaks it.
struct Detacher {
    JavaVM* vm = nullptr;
    ~Detacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Detacher t_detacher;

}  // namespace

void JavaVmLink::Set(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* JavaVmLink::vm() {
    return g_vm;
}

JNIEnv* JavaVmLink::Env() {
    JavaVM* vm = g_vm;
    if (!vm) return nullptr;
    void* env = nullptr;
    jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("ad bridge"), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(&env, &args) != JNI_OK) return nullptr;
    t_detacher.vm = vm;
    return static_cast<JNIEnv*>(env);
}

bool JavaVmLink::attachedHere() {
    return t_detacher.vm != nullptr;
}

}  // namespace sw::ads

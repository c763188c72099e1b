#pragma once
// The Java VM the ad bridges talk to, and a JNIEnv for whichever thread needs one.
#include <jni.h>

namespace sw::ads {

class JavaVmLink {
public:
    static void Set(JavaVM* vm);
    static JavaVM* vm();
    // The calling thread's env. A thread the VM does not know yet is attached (as a daemon,
    // so it never holds the VM up) and detached again when it ends. Null without a VM.
    static JNIEnv* Env();
    // True if the calling thread was attached by Env() and is still attached (tests).
    static bool attachedHere();
};

}  // namespace sw::ads

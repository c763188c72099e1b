#pragma once
// The native methods of the Java callback classes and of AdBridges.
#include <jni.h>

namespace sw::ads {

class JniNatives {
public:
    static bool Register(JNIEnv* env, jclass admobCallbacks, jclass videoCallbacks, jclass bridges);
};

}  // namespace sw::ads

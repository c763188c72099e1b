#pragma once
// A global reference, released on whatever thread lets go of it last.
#include <jni.h>

namespace sw::ads {

class JniGlobalRef {
public:
    JniGlobalRef(JNIEnv* env, jobject local) : ref_(local ? env->NewGlobalRef(local) : nullptr) {}
    ~JniGlobalRef();
    JniGlobalRef(const JniGlobalRef&) = delete;
    JniGlobalRef& operator=(const JniGlobalRef&) = delete;
    jobject get() const { return ref_; }

private:
    jobject ref_;
};

}  // namespace sw::ads

#pragma once
// Bounds the local references of one stretch of native code. The game's threads never return
// to Java, so without a frame every reference they make would live as long as the thread.
#include <jni.h>

namespace sw::ads {

class JniLocalFrame {
public:
    explicit JniLocalFrame(JNIEnv* env, jint capacity = 16)
        : env_(env), pushed_(env && env->PushLocalFrame(capacity) == JNI_OK) {
        if (env_ && !pushed_) env_->ExceptionClear();  // out of memory: run without a frame
    }
    ~JniLocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    JniLocalFrame(const JniLocalFrame&) = delete;
    JniLocalFrame& operator=(const JniLocalFrame&) = delete;

private:
    JNIEnv* env_;
    bool pushed_;
};

}  // namespace sw::ads

#pragma once
// A Java exception that a call left pending, taken off the thread and told as text.
#include <jni.h>

#include <string>

namespace sw::ads {

class JniException {
public:
    // Clears a pending exception and describes it ("java.lang.IllegalStateException: why");
    // empty when none is pending.
    static std::string Take(JNIEnv* env);
};

}  // namespace sw::ads

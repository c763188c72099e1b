#pragma once
// Text across the boundary, exact both ways. JNI's own "UTF" functions speak a modified
// UTF-8 (a NUL and characters beyond the first plane are written differently), so names
// would not come back as they were given; these convert to and from UTF-16 instead.
#include <jni.h>

#include <string>

namespace sw::ads {

class JniStrings {
public:
    // Null if the VM is out of memory (its exception is then pending).
    static jstring ToJava(JNIEnv* env, const std::string& utf8);
    static std::string ToUtf8(JNIEnv* env, jstring s);
    static std::u16string Utf16(const std::string& utf8);
    static std::string Utf8(const std::u16string& utf16);
};

}  // namespace sw::ads

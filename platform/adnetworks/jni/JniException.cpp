/*
 * Takes the pending exception off the thread and asks its toString for the text, falling back to
 * fixed words when that yields nothing. Callers read an empty result as success.
 */
#include "platform/adnetworks/jni/JniException.h"

#include "platform/adnetworks/jni/JniLocalFrame.h"
#include "platform/adnetworks/jni/JniStrings.h"

namespace sw::ads {

std::string JniException::Take(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return {};
    JniLocalFrame frame(env);
    jthrowable error = env->ExceptionOccurred();
    // The throwable is fetched first because clearing drops it, and the lookups below may not run
    // while it is pending.
    env->ExceptionClear();
    std::string text = "a Java exception";
    jclass cls = env->FindClass("java/lang/Throwable");
    jmethodID toString = cls ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
    jobject s = toString ? env->CallObjectMethod(error, toString) : nullptr;
    if (env->ExceptionCheck())
        env->ExceptionClear();  // toString itself threw: keep the plain words
    else if (s)
        text = JniStrings::ToUtf8(env, static_cast<jstring>(s));
    return text;
}

}  // namespace sw::ads

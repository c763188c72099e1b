/*
 * Drives the fake Java networks from C++ tests and collects the VM's complaints about JNI use. The
 * helpers that call into Java open a local frame, look up the member by name and signature, use
 * it, and then turn a pending Java exception into a test failure. Separately, the VM's print hook
 * stores warnings and fatal messages in a shared list under a mutex, which tests clear beforehand
 * and read afterwards.
 */
#include "JavaTest.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/adnetworks/jni/JavaVmLink.h"
#include "platform/adnetworks/jni/JniException.h"
#include "platform/adnetworks/jni/JniLocalFrame.h"
#include "platform/adnetworks/jni/JniStrings.h"

using sw::ads::JniLocalFrame;
using sw::ads::JniStrings;

namespace jnitest {

namespace {
std::mutex g_mutex;
std::vector<std::string> g_messages;

// FindClass wants slashes, so FakeClock becomes com/slimeworks/ads/fake/FakeClock. The result is a
// local reference, valid only while the caller's frame is open.
jclass Class(JNIEnv* env, const std::string& name) {
    return env->FindClass(("com/slimeworks/ads/fake/" + name).c_str());
}
}  // namespace

// The VM's own printing (its -Xcheck:jni warnings among it) comes here.
extern "C" jint RecordVmMessage(FILE* f, const char* format, va_list args) {
    char buf[2048];
    // Formatting uses up a va_list, and args is needed again for the real print below, so the
    // recorded text is made from a copy. Only that text is cut, at 2047 characters.
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(buf, sizeof buf, format, copy);
    va_end(copy);
    std::string s = buf;
    if (s.find("WARNING") != std::string::npos || s.find("FATAL") != std::string::npos) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_messages.push_back(s);
    }
    return std::vfprintf(f, format, args);
}

JNIEnv* Env() {
    return sw::ads::JavaVmLink::Env();
}

std::vector<std::string> VmMessages() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The copy is made under the lock, so the caller can walk it while the VM goes on printing.
    return g_messages;
}

void ClearVmMessages() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_messages.clear();
}

void Check(JNIEnv* env, const char* what) {
    std::string e = sw::ads::JniException::Take(env);
    // ADD_FAILURE marks the test as failed but does not stop it, so the helpers still run on to
    // their return.
    if (!e.empty()) ADD_FAILURE() << what << ": " << e;
}

std::shared_ptr<sw::ads::JniGlobalRef> New(const std::string& name, jobject clock) {
    JNIEnv* env = Env();
    JniLocalFrame frame(env);
    jclass c = Class(env, name);
    Check(env, name.c_str());
    // The failed lookup has already been reported by Check; looking up a constructor on a null
    // class would not be valid JNI.
    if (!c) return nullptr;
    jobject o = clock ? env->NewObject(
                            c, env->GetMethodID(c, "<init>", "(Lcom/slimeworks/ads/fake/FakeClock;)V"), clock)
                      : env->NewObject(c, env->GetMethodID(c, "<init>", "()V"));
    Check(env, name.c_str());
    // o is a local reference that ends with the frame, so the global one is made while the frame
    // is still open.
    return std::make_shared<sw::ads::JniGlobalRef>(env, o);
}

void SetBool(jobject o, const char* field, bool v) {
    JNIEnv* env = Env();
    JniLocalFrame frame(env);
    env->SetBooleanField(o, env->GetFieldID(env->GetObjectClass(o), field, "Z"), v);
    Check(env, field);
}

void SetString(jobject o, const char* field, const std::string& v) {
    JNIEnv* env = Env();
    JniLocalFrame frame(env);
    env->SetObjectField(o, env->GetFieldID(env->GetObjectClass(o), field, "Ljava/lang/String;"),
                        JniStrings::ToJava(env, v));
    Check(env, field);
}

void AdmobPlay(jobject fake, const char* which, int ad, const std::string& script, int threads) {
    JNIEnv* env = Env();
    JniLocalFrame frame(env);
    jmethodID m =
        env->GetMethodID(env->GetObjectClass(fake), "play", "(Ljava/lang/String;ILjava/lang/String;I)V");
    env->CallVoidMethod(fake, m, JniStrings::ToJava(env, which), jint(ad), JniStrings::ToJava(env, script),
                        jint(threads));
    Check(env, script.c_str());
}

void VideoPlay(jobject fake, const char* which, const std::string& placement, const std::string& script,
               int threads) {
    JNIEnv* env = Env();
    JniLocalFrame frame(env);
    jmethodID m = env->GetMethodID(env->GetObjectClass(fake), "play",
                                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
    env->CallVoidMethod(fake, m, JniStrings::ToJava(env, which), JniStrings::ToJava(env, placement),
                        JniStrings::ToJava(env, script), jint(threads));
    Check(env, script.c_str());
}

void CallVoid(jobject o, const char* name) {
    JNIEnv* env = Env();
    JniLocalFrame frame(env);
    env->CallVoidMethod(o, env->GetMethodID(env->GetObjectClass(o), name, "()V"));
    Check(env, name);
}

int CallInt(jobject o, const char* name) {
    JNIEnv* env = Env();
    JniLocalFrame frame(env);
    // If the method threw, v has no meaning, but Check then fails the test.
    int v = env->CallIntMethod(o, env->GetMethodID(env->GetObjectClass(o), name, "()I"));
    Check(env, name);
    return v;
}

std::string CallString(jobject o, const char* name) {
    JNIEnv* env = Env();
    JniLocalFrame frame(env);
    jobject s =
        env->CallObjectMethod(o, env->GetMethodID(env->GetObjectClass(o), name, "()Ljava/lang/String;"));
    Check(env, name);
    // The text is copied into a std::string before the frame closes and s becomes invalid.
    return JniStrings::ToUtf8(env, static_cast<jstring>(s));
}

void Advance(jobject clock, double now) {
    JNIEnv* env = Env();
    JniLocalFrame frame(env);
    env->CallVoidMethod(clock, env->GetMethodID(env->GetObjectClass(clock), "advance", "(D)V"), jdouble(now));
    Check(env, "advance");
}

int JavaThreads() {
    JNIEnv* env = Env();
    JniLocalFrame frame(env);
    jclass c = Class(env, "FakeAdmob");
    // threads is static, so it is called on the class and needs no fake object.
    int n = env->CallStaticIntMethod(c, env->GetStaticMethodID(c, "threads", "()I"));
    Check(env, "threads");
    return n;
}

}  // namespace jnitest

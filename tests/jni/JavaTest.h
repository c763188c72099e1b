#pragma once
// The tests' side of the VM: made once per process by the tests' main, with JNI checking on;
// helpers that make and drive the fake Java networks, failing the test on a Java exception.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/adnetworks/jni/JniGlobalRef.h"

namespace jnitest {

JNIEnv* Env();
// What the VM's checks printed (warnings about JNI use); the fixture expects none.
std::vector<std::string> VmMessages();
void ClearVmMessages();

// A new com.slimeworks.ads.fake.NAME (with a FakeClock when `clock` is given).
std::shared_ptr<sw::ads::JniGlobalRef> New(const std::string& name, jobject clock = nullptr);

void SetBool(jobject o, const char* field, bool v);
void SetString(jobject o, const char* field, const std::string& v);
// FakeAdmob.play(which, ad, script, threads) / FakeVideo.play(which, placement, script, threads).
void AdmobPlay(jobject fake, const char* which, int ad, const std::string& script, int threads = 0);
void VideoPlay(jobject fake, const char* which, const std::string& placement, const std::string& script,
               int threads = 0);
// Calls a no-argument method returning void, int or String.
void CallVoid(jobject o, const char* name);
int CallInt(jobject o, const char* name);
std::string CallString(jobject o, const char* name);
void Advance(jobject clock, double now);
int JavaThreads();
// Fails the current test with the description of a pending Java exception.
void Check(JNIEnv* env, const char* what);

}  // namespace jnitest

// The JNI tests' main: one VM for the whole process (a process can make only one), started
// with JNI checking on and the bridge classes and fake networks on its class path; then the
// bridges start as Android would start them, through JNI_OnLoad.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/adnetworks/jni/JniClasses.h"

extern "C" jint JNI_OnLoad(JavaVM* vm, void*);
namespace jnitest {
extern "C" jint RecordVmMessage(FILE* f, const char* format, va_list args);
}

// Under AddressSanitizer, whatever the environment says: the VM catches SIGSEGV itself
// (implicit null checks, safepoint polls), so the sanitizer must leave that signal to it.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}
// The VM keeps pointers to its own C heap in memory LeakSanitizer does not scan (the Java heap,
// metaspace, the code cache), so those blocks look lost. These are the VM's own allocators; an
// allocation of ours never passes through them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:os::malloc\nleak:os::realloc\nleak:os::strdup\n";
}

int main(int argc, char** argv) {
    bool listOnly = false;
    for (int i = 1; i < argc; ++i) listOnly = listOnly || std::string(argv[i]) == "--gtest_list_tests";
    ::testing::InitGoogleTest(&argc, argv);
    if (listOnly) return RUN_ALL_TESTS();  // naming the tests needs no VM
    std::string classPath = std::string("-Djava.class.path=") + SW_JNI_CLASSES;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xmx256m"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},  // the VM leaves SIGINT and SIGTERM to the test runner
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&jnitest::RecordVmMessage)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = jint(std::size(options));
    args.options = options;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) {
        std::fprintf(stderr, "sw_jni_tests: the Java VM did not start\n");
        return 1;
    }
    if (JNI_OnLoad(vm, nullptr) != JNI_VERSION_1_6 || !sw::ads::JniClasses::Get()) return 1;
    // The VM is not destroyed: that would wait for its own threads, and the process ends anyway.
    return RUN_ALL_TESTS();
}

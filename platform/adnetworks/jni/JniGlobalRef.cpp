/*
 * Deletes the global reference through JavaVmLink's environment; without one, it is left alone.
 */
#include "platform/adnetworks/jni/JniGlobalRef.h"

#include "platform/adnetworks/jni/JavaVmLink.h"

namespace sw::ads {

JniGlobalRef::~JniGlobalRef() {
    if (!ref_) return;
    if (JNIEnv* env = JavaVmLink::Env()) env->DeleteGlobalRef(ref_);
}

}  // namespace sw::ads

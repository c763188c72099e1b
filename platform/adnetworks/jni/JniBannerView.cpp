/*
 * Passes banner calls to the Java network under a number given out at construction. The ad
 * registered for that number is an empty pointer, so an answer or a frame tick finds nothing to
 * call and is dropped.
 */
#include "platform/adnetworks/jni/JniBannerView.h"

#include "platform/adnetworks/jni/JniClasses.h"
#include "platform/adnetworks/jni/JniStrings.h"

namespace sw::ads {

JniBannerView::JniBannerView(std::shared_ptr<JniAdmobCore> core, const std::string& adUnitId, AdSize size,
                             AdPosition position)
    : core_(std::move(core)), id_(core_->AddAd({})) {
    const JniClasses* k = JniClasses::Get();
    core_->Invoke("createBanner", id_, 0, [&](JNIEnv* env, jobject network, jobject) {
        jstring unit = JniStrings::ToJava(env, adUnitId);
        if (unit)
            env->CallVoidMethod(network, k->admob.createBanner, jint(id_), unit, jint(size), jint(position));
    });
}

void JniBannerView::LoadAd(const AdRequest&) {
    const JniClasses* k = JniClasses::Get();
    // Each load takes a fresh ticket, while the other banner calls pass 0. Invoke runs the lambda
    // before it returns, and only after finding the classes loaded, so the captures by reference
    // and the use of k hold.
    core_->Invoke("loadBanner", id_, core_->NextTicket(),
                  [&](JNIEnv* env, jobject network, jobject callbacks) {
                      env->CallVoidMethod(network, k->admob.loadBanner, jint(id_), callbacks);
                  });
}

void JniBannerView::Simple(const char* what, jmethodID m) {
    core_->Invoke(what, id_, 0,
                  [&](JNIEnv* env, jobject network, jobject) { env->CallVoidMethod(network, m, jint(id_)); });
}

void JniBannerView::Hide() {
    Simple("hideBanner", JniClasses::Get()->admob.hideBanner);
}

void JniBannerView::Show() {
    Simple("showBanner", JniClasses::Get()->admob.showBanner);
}

}  // namespace sw::ads

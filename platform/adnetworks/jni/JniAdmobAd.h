#pragma once
// What the first network's client hands its answers to: one of its ads.
#include "platform/adnetworks/jni/JniAdmobEvent.h"

namespace sw::ads {

class JniAdmobAd {
public:
    virtual ~JniAdmobAd() = default;
    // On the main thread, for an answer naming this ad.
    virtual void OnAnswer(const JniAdmobEvent& e) = 0;
    // On the main thread, every frame, with the real time.
    virtual void Tick(float /*now*/) {}
    // The client goes: end what is on screen, raise nothing more.
    virtual void ClientGone() {}
};

}  // namespace sw::ads

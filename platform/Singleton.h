#pragma once
// The rule every persistent singleton follows (music holder, ad facade, adapters, ...):
// the first instance registers itself and survives scene loads; a later one removes its
// own scene object. Callers test the instance before use and skip silently without one.
//
//   void Awake() override { if (!ClaimInstance(instance, this)) return; ... }
//   void OnDestroy() override { ReleaseInstance(instance, this); }
#include "platform/Api.h"

namespace sw {

// True if `self` is now the instance; otherwise `self`'s object is destroyed.
template <class T>
bool ClaimInstance(T*& instance, T* self) {
    if (instance && instance != self && !instance->destroyed()) {
        Destroy(&self->object());
        return false;
    }
    instance = self;
    DontDestroyOnLoad(&self->object());
    return true;
}

// Clears the instance when it is the one going away (engine shut down, tests).
template <class T>
void ReleaseInstance(T*& instance, const T* self) {
    if (instance == self) instance = nullptr;
}

}  // namespace sw

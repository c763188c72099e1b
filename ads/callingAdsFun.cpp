/*
 * Turns the ad object's activation into requests: enabling it asks for a load, disabling it for a
 * show, if a facade exists then.
 */
#include "ads/callingAdsFun.h"

#include "ads/AdCalls.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"

void callingAdsFun::OnEnable() {
    if (AdCalls::instance) AdCalls::instance->RequestAdmobInterstitial();
}

void callingAdsFun::OnDisable() {
    // Removal at shutdown is no placement ending.
    if (object().destroyed()) return;
    if (AdCalls::instance) AdCalls::instance->Admob_Zenta();
}

SW_COMPONENT(callingAdsFun) {}

#pragma once
// On the overlay's ad object: appearing asks for an interstitial load, going away asks for
// a show (AdMob first, the second network as fallback).
#include "platform/Component.h"

class callingAdsFun : public sw::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

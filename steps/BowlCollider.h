#pragma once
#include "platform/Component.h"

// The bowl's drop zone in step 2. It takes the opened bottle over while it is still being
// carried, slides it up beside the bowl, tips it over and lets the step pour its layer.
class BowlCollider : public sw::Component {
public:
    static constexpr const char* kBottleTag = "Bottle";

    void OnTriggerEnter(sw::Collider& other) override;
};

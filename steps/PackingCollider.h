#pragma once
#include "platform/Component.h"

// The drop zone over the open box in step 7. It takes the bottle in play over while it is
// still carried, flies it into its own slot, shrinks it there and calls the next bottle.
class PackingCollider : public sw::Component {
public:
    void OnTriggerEnter(sw::Collider& other) override;
};

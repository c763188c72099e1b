#pragma once
// Drives the presentation showcase scene (`--scene showcase`): the parts no content field can
// animate on its own (fill amount, clip rectangle, material offset, a picture made in memory,
// a dimmed button, timed bursts). Not part of the game's flow.
#include "platform/Component.h"

namespace sw {

class ShowcaseDriver : public Component {
public:
    float burstEvery = 2.5f;  // seconds between the automatic particle bursts
    void Start() override;
    void Update() override;
    void Tap();  // the pressable button: a sound and a burst

private:
    float nextBurst_ = 1.0f;
};

}  // namespace sw

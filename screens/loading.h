#pragma once
// The loading screen before step 1: after 1 s the clip of "bar" widens until it is full,
// then "scene1" loads.
#include "platform/Api.h"

class loading : public sw::Component {
public:
    static constexpr float WaitSeconds = 1.0f;
    static constexpr float GrowPerSecond = 0.15f;

    void Awake() override;
    void Update() override;
    void MaskMove();

private:
    bool isOk = false;  // the bar may grow
};

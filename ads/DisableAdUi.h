#pragma once
// Hides its own object 0.95 s (game time) after each time it is shown.
#include "platform/Component.h"
#include "platform/Routine.h"

class DisableAdUi : public sw::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    sw::Routine disableui();
};

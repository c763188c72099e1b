#pragma once
// Content settings of the simulated ad networks (desktop and tests). Place it before the
// ad adapters in the scene that starts the game; it applies its values when created.
#include "platform/Component.h"
#include "platform/adnetworks/SimulatedAdSettings.h"

namespace sw::ads {

class AdSimulation : public Component {
public:
    SimulatedAdSettings settings;
    void Awake() override;
};

}  // namespace sw::ads

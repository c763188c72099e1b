#pragma once
#include <string>

namespace sw {
class Collider;
class SceneObject;
}  // namespace sw

// What both inlets of the colouring machine do when the bottle of this run is carried onto
// them: take it out of the player's hand, slide it over the inlet and tip it to pour, then
// hand over to the step. The two zones differ only in their names.
class MachineInlet {
public:
    static constexpr float kSlide = 1.25f;
    static constexpr float kTilt = 90;

    // `zone` is the zone's own object; nothing happens unless it is named `zoneName` and
    // `other` belongs to "Bottle" + ColorSelect.
    static void Take(sw::SceneObject& zone, sw::Collider& other, const std::string& zoneName,
                     const std::string& zoneArrow);
};

#pragma once
#include <vector>

#include "core/StepController.h"
#include "platform/SceneObject.h"

// Step 7: six bottles come along the belt one at a time and the player drops each into the
// open box (PackingCollider); then the closed box goes into the bus (BusCollider), the door
// closes and the bus drives off to the celebration.
class scene7 : public StepController {
public:
    static constexpr int kBottles = 6;

    // The controller of the loaded step-7 scene, read by the packing zone. Set at start only
    // when absent, and absent again once its scene is gone, so a later visit sets its own.
    static scene7* InstanceScene7;

    scene7() : StepController(7) {}
    ~scene7() override;

    std::vector<sw::SceneObject*> Bottles;        // entry i is "Bottle" + (i + 1)
    std::vector<sw::SceneObject*> BottlesInside;  // the box's slots; entry i receives bottle i + 1
    std::vector<sw::SceneObject*> Wheels;         // the belt's wheels, spun by their own hash tweens
    sw::SceneObject* PackBox = nullptr;           // the closed box, inactive until the box is full
    sw::SceneObject* OpenBox = nullptr;
    sw::SceneObject* Bus = nullptr;
    sw::SceneObject* Tyre1 = nullptr;
    sw::SceneObject* Tyre2 = nullptr;
    sw::SceneObject* Door = nullptr;  // the bus's sliding door, moved along its local x
    int counter = 0;                  // the bottle in play, 1 ... 6; 0 before the first and after the last

    void ConveyerPlay();
    void ConveyerStop();
    // The next bottle onto the belt, or after the sixth the closed box.
    void BottlesIn();
    void BusIn();
    void AddDragBox();
    void DoorClose();

    void OnDestroy() override;

protected:
    void StepStart() override;

private:
    void BottleWaits(sw::SceneObject* bottle);
    void BoxClosed();
    static void SpinTyre(const char* name);
    static void DriveBusTo(float x, const char* then);
};

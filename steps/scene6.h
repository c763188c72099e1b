#pragma once
#include <vector>

#include "core/StepController.h"
#include "platform/SceneObject.h"

// Step 6: six cups run through a three-station machine. For each cup the player presses
// machine 1 (its gripper carries the cup into the middle machine), the middle machine's on
// button (it runs for 2 s and the container rolls under machine 2) and machine 2 (its press
// puts the lid on and the container leaves on the belt). After the sixth the celebration
// plays and the next button jumps in. Only one of the buttons is on at any moment.
class scene6 : public StepController {
public:
    static constexpr int kCups = 6;

    scene6() : StepController(6) {}

    // The cup in work, 1 ... 6; 0 before the first and after the sixth.
    int counter = 0;

    // Set in content.
    std::vector<sw::SceneObject*> Cups;     // the empty cups, one per cycle
    std::vector<sw::SceneObject*> Bottles;  // the containers; each one's first child is its lid
    std::vector<sw::SceneObject*> Wheels;   // belt wheels, turned by their own hash tweens
    sw::SceneObject* Rod1 = nullptr;        // machine 1's gripper rod (local y)
    sw::SceneObject* Rod3 = nullptr;        // machine 2's press rod (local y)
    sw::SceneObject* Lever1 = nullptr;      // machine 1's gripper arms (local z)
    sw::SceneObject* Lever2 = nullptr;
    sw::SceneObject* MachineBtn1 = nullptr;  // machine 1's carriage, which is also its button
    sw::SceneObject* MachineBtn2 = nullptr;
    sw::SceneObject* OnBtn = nullptr;   // the middle machine's start button ...
    sw::SceneObject* OffBtn = nullptr;  // ... and what shows in its place while it runs
    sw::SceneObject* Green = nullptr;   // running lamp
    sw::SceneObject* Red = nullptr;     // idle lamp

    void ButtonFalse() override;
    void ConveyerPlay();
    void ConveyerStop();
    void CupsIn();
    void MachineButton1();
    void OnButton();
    void ChangeToGreen();
    void ChangeToRed();
    void LidPlace();
    void MachineButton2();
    void LidShow();

protected:
    void StepStart() override;

private:
    sw::SceneObject* Cup() const;
    sw::SceneObject* Bottle() const;
};

#pragma once
// Step 3, the colouring machine. A popup offers six colours: colour 1 is always open, 2 ... 6
// stay locked until a rewarded video was watched for them (then for good). Once a colour is
// chosen: a dial sends its bottle out, the player pours it into the machine's two inlets, a
// second dial opens the levers, each lever runs one half of the machine (each makes a slime),
// and a third dial empties the machine and ends the step.
//
// While loaded it listens for earned rewards (core/EarnedRewards.h): "UnlockSlime" unlocks
// `slimeID`.
#include <string>
#include <vector>

#include "core/StepController.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

class scene3 : public StepController {
public:
    // The controller of the loaded step-3 scene, set when it is created (before its start);
    // absent once that scene is gone.
    static scene3* instance;

    static constexpr int kColours = 6;
    // Where the dial sends the bottle, and where it leaves to after the second pour.
    static constexpr sw::Vec3 kBottleOut{-5.25f, -2.75f, 0};
    static constexpr float kBottleGoneX = 10;

    scene3();
    ~scene3() override;

    sw::SceneObject* PopUp = nullptr;
    sw::SceneObject* MachineCollider1 = nullptr;  // the first inlet's zone
    sw::SceneObject* MachineCollider2 = nullptr;  // the second inlet's zone
    std::vector<sw::SceneObject*> lockImages;     // lock overlays of colours 2 ... 6
    int slimeID = 0;                              // the colour number tapped last
    sw::Color off{1, 1, 1, 0};                    // a lock overlay's colour once its colour is unlocked

    void OnDestroy() override;

    void ButtonFalse() override;
    // Never restores a lock: a colour once unlocked stays unlocked.
    void unlock();
    void ColorSelectButton(int num);
    void GolBtnTrue1();
    void GolButton(int num);
    void BottleIn();
    void LiverButton1();
    void ColorAddition1();
    void LiverUpButton(int num);

protected:
    void StepStart() override;

private:
    // "Bottle" + ColorSelect, the one bottle of this run.
    static sw::SceneObject* Bottle();
    static void TurnDial(int num, const char* arrow);
    void BottleArrived();
    void PourDone();
    void EmptyMachine();
    void RewardEarned(const std::string& placement);
    void Leave();
    int rewardToken_ = 0;
};

#pragma once
#include "core/StepController.h"

// Step 2, the mixing bowl. The camera pans to the bowl; a dial pours water; four bottles
// ride in on the belt one by one: the player pops each lid and drags the bottle onto the
// bowl (BowlCollider), where it pours its layer. A second dial pours again, the lever
// lowers the rod that stirs the layers into one mixture, a third dial drains the bowl,
// the camera pans to the four taps and each tap fills a jar. The fourth full jar completes
// the step.
class scene2 : public StepController {
public:
    static constexpr int kBottles = 4;
    static constexpr int kHandles = 4;
    static constexpr float kStirSeconds = 8;

    scene2() : StepController(2) {}

    sw::SceneObject* LiverUp = nullptr;    // the lever drawn up; its button pulls it
    sw::SceneObject* LiverDown = nullptr;  // the lever drawn down, inactive until pulled
    int counter = 0;                       // the bottle in play (1 ... 4); 5 once all four have poured
    int PourCounter = 0;                   // jars filled; back to 0 when the fourth is full

    void ButtonFalse() override;
    void CameraLeft();
    void AddWater();
    // Button handler of "Gol" + num: the three dials.
    void GolButton(int num);
    void BottlesIn();
    // Button handler of "Lid" + num; it acts on the bottle in play, whatever num says.
    void LidButton(int num);
    void BowlLayerScaleUp();
    void LiverUpButton();
    void MixtureMix();
    void MixtureMix1();
    void CameraMove();
    // Button handler of "handle" + num: fills jar num; the four may run at once.
    void HandleButton(int num);

protected:
    void StepStart() override;

private:
    void FirstPour();
    void SecondPour();
    void Drain();
    void BottleUpright(sw::SceneObject* bottle);
};

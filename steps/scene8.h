#pragma once
#include <string>

#include "core/StepController.h"

// Step 8, the delivery drive: the camera pans to the loaded bus, two arrow buttons rise, and
// the player drives by holding them (right takes the camera, the bus and the arrows along the
// road, left back, letting go stops). At the end of the road the bus leaves by itself and the
// end buttons pop in: replay (on to the end screen), home and rate. A car keeps crossing the
// background from right to left. No next button: the end buttons take its place.
class scene8 : public StepController {
public:
    scene8() : StepController(8) {}

    sw::SceneObject* Left = nullptr;
    sw::SceneObject* Right = nullptr;
    sw::SceneObject* Bus = nullptr;
    sw::SceneObject* Home = nullptr;
    sw::SceneObject* RateUs = nullptr;
    sw::SceneObject* Replay = nullptr;
    std::string StoreAddress;  // the store's address, as the menu has it

    void ButtonFalse() override;
    void CameraMove();
    void ButtonTrue1();
    // Pressing Left / Right, releasing either.
    void LeftButton();
    void RightButton();
    void Up();
    void Resume();
    void BusOut();
    void ButtonsIn();
    void ButtonTrue2();
    void ReplayButton();
    void HomeButton();
    void RateUsButton();
    void CarReposition();

protected:
    void StepStart() override;
    void StepUpdate() override;

private:
    void SpinBusTyres(float z);
};

#pragma once
// The start-up screen with the privacy notice: a bar fills while it waits 3 s (or until the
// player continues), then the main menu loads.
#include <string>

#include "platform/Api.h"
#include "platform/components/UIImage.h"

class PrivacyPolicy : public sw::Component {
public:
    static constexpr float WaitSeconds = 3.0f;
    static constexpr float FillPerSecond = 0.35f;

    sw::SceneObject* Loading = nullptr;  // overlay shown once the screen continues
    sw::UIImage* fillImage1 = nullptr;   // the bar that fills while the screen waits
    std::string PrivacyPolicyLink;       // address of the privacy document (a setting)

    void Awake() override;
    void Update() override;

    void OnClickContinueButton();
    void OnClickPrivayButton();
    void OnClickQuitButton();

private:
    sw::Routine ContinueLater();
};

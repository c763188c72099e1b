/*
 * Runs a timed notice screen on two clocks side by side: Update fills the bar frame by frame while
 * a routine waits. The routine ends by calling the same handler as the continue button, so both
 * ways out store the agreement preference and load the main menu.
 */
#include "screens/PrivacyPolicy.h"

#include "core/PrefKeys.h"
#include "core/SceneTable.h"
#include "platform/Registry.h"
#include "platform/Time.h"

void PrivacyPolicy::Awake() {
    fillImage1->setFillAmount(0);
    StartRoutine(ContinueLater());
}

sw::Routine PrivacyPolicy::ContinueLater() {
    co_await sw::WaitSeconds{WaitSeconds};
    OnClickContinueButton();
}

// The image keeps the amount within 0 ... 1, so the bar stays full once it is.
void PrivacyPolicy::Update() {
    // At 0.35 a second the bar is full after about 2.86 s, just before the 3 s wait ends.
    if (fillImage1)
        fillImage1->setFillAmount(fillImage1->fillAmount() + sw::Time::deltaTime() * FillPerSecond);
}

void PrivacyPolicy::OnClickContinueButton() {
    if (Loading) Loading->SetActive(true);
    sw::App::SetPref(PrefKeys::PolicyAgreed, 1);
    sw::LoadScene(SceneTable::MainMenuBuildIndex);
}

void PrivacyPolicy::OnClickPrivayButton() {
    sw::App::OpenURL(PrivacyPolicyLink);
}

void PrivacyPolicy::OnClickQuitButton() {
    sw::App::Quit();
}

SW_COMPONENT(PrivacyPolicy) {
    t.required("Loading", &PrivacyPolicy::Loading)
        .required("fillImage1", &PrivacyPolicy::fillImage1)
        .field("PrivacyPolicyLink", &PrivacyPolicy::PrivacyPolicyLink)
        .method("OnClickContinueButton", &PrivacyPolicy::OnClickContinueButton)
        .method("OnClickPrivayButton", &PrivacyPolicy::OnClickPrivayButton)
        .method("OnClickQuitButton", &PrivacyPolicy::OnClickQuitButton);
}

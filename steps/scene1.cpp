/*
 * Opens the popup, then lets StepUpdate poll the pick count kept in GameManager until it equals
 * kItems and schedule NextCome 1.5 seconds later.
 */
#include "steps/scene1.h"

#include "core/GameManager.h"
#include "platform/tween/Tween.h"

SW_COMPONENT(scene1) {
    DescribeStep(t);
    t.required("PopUp", &scene1::PopUp)
        .required("OkBtn", &scene1::OkBtn)
        .method("OKButton", &scene1::OKButton);
}

void scene1::StepStart() {
    if (!PopUp || !OkBtn || !NextBtn) {
        sw::Engine::Get().ContentError("scene " + sw::Engine::Get().sceneName() +
                                       ": scene1 needs PopUp, OkBtn and NextBtn");
        return;
    }
    // The count lives in GameManager, not in this step, so it is cleared before the first poll.
    GameManager::Instance().PickCounter = 0;
    Next = true;
    sw::SetButtonInteractable(OkBtn, false);
    PopUp->SetActive(true);
    sw::SetButtonInteractable(NextBtn, true);
    sw::Tween::Scale(PopUp, {1, 1, 1}, 1).OnComplete(this, [this] {
        sw::SetButtonInteractable(OkBtn, true);
    });
}

void scene1::OKButton() {
    sw::Tween::Scale(PopUp, {0, 0, 0}, 1).Delay(0.15f).OnComplete(this, [this] {
        PopUp->SetActive(false);
        sw::PlaySound("ButtonSound5");
        sw::PlayParticles("ShineP1");
    });
}

void scene1::StepUpdate() {
    GameManager& gm = GameManager::Instance();
    if (gm.PickCounter == kItems && Next) {
        Next = false;
        // With Next already false, 23 further picks would reach kItems again without a second
        // NextCome.
        gm.PickCounter = 0;
        InvokeLater("NextCome", 1.5f);
    }
}

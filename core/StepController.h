#pragma once
// The behaviour the eight step controllers share. A step derives from it, names its step in
// the constructor and keeps only what is particular to it:
//
//   class scene1 : public StepController {
//   public:
//       scene1() : StepController(1) {}                // celebration, jump, next scene of step 1
//       void OKButton();
//   protected:
//       void StepStart() override { ... }               // after the creation settings
//       void StepUpdate() override { ... }              // after the orientation lock
//   };
//   SW_COMPONENT(scene1) {
//       DescribeStep(t);                    // NextBtn (required), SoundPlay, NextCome, ...
//       t.required("PopUp", &scene1::PopUp).method("OKButton", &scene1::OKButton);
//   }
//
// Steps 4 and 5 share a container cycle and derive from ContainerStep instead
// (steps/ContainerStep.h).
//
// Awake applies the creation settings and then calls StepStart(); Update locks the
// orientation and then calls StepUpdate(). NextCome() plays the step's celebration and jumps
// NextBtn in, in the step's order; NextButton() loads the next scene.
#include <functional>
#include <string>
#include <vector>

#include "core/StepSettings.h"
#include "platform/Api.h"
#include "platform/Registry.h"

class StepController : public sw::Component {
public:
    explicit StepController(int step) : settings_(StepSettings::ForStep(step)) {}
    explicit StepController(StepSettings settings) : settings_(std::move(settings)) {}

    sw::SceneObject* NextBtn = nullptr;  // the step's next button, set in content

    // Random feedback: "TaskSound" + 1 ... 13 (never 14) and "Hit" + 1 ... 4.
    void SoundPlay();
    void ParticlePlay();
    // Step complete: celebration and the next button's entrance, then it becomes interactable.
    void NextCome();
    // Loads the next scene; nothing else happens.
    void NextButton();
    // The step's own buttons off; steps that have them override this.
    virtual void ButtonFalse() {}

    const StepSettings& settings() const { return settings_; }

    void Awake() final;
    void Update() final;

protected:
    // The step's own start, right after the creation settings.
    virtual void StepStart() {}
    // The step's own per-frame work, right after the orientation lock.
    virtual void StepUpdate() {}

    // "prefix" + first ... "prefix" + last.
    static std::vector<std::string> Numbered(const std::string& prefix, int first, int last);
    static void ButtonsOff(const std::vector<std::string>& names);

private:
    void Celebrate();
    void JumpNextButton(std::function<void()> landed);
    StepSettings settings_;
};

// Registers what every step controller shares; a step's SW_COMPONENT block starts with it.
// The last step drives on by itself and has no next button.
enum class NextButtonIs { Required, Absent };
template <class T>
void DescribeStep(sw::TypeBuilder<T>& t, NextButtonIs next = NextButtonIs::Required) {
    if (next == NextButtonIs::Required) t.required("NextBtn", &StepController::NextBtn);
    t.method("SoundPlay", &StepController::SoundPlay)
        .method("ParticlePlay", &StepController::ParticlePlay)
        .method("NextCome", &StepController::NextCome)
        .method("NextButton", &StepController::NextButton)
        .method("ButtonFalse", &StepController::ButtonFalse);
}

#include "steps/scene6.h"

#include "core/StepKit.h"
#include "interaction/BlinkEffect.h"
#include "interaction/LoopRotateFast.h"
#include "platform/tween/HashTween.h"
#include "platform/tween/Tween.h"

SW_COMPONENT(scene6) {
    DescribeStep(t);
    t.required("Cups", &scene6::Cups, scene6::kCups)
        .required("Bottles", &scene6::Bottles, scene6::kCups)
        .required("Wheels", &scene6::Wheels)
        .required("Rod1", &scene6::Rod1)
        .required("Rod3", &scene6::Rod3)
        .required("Lever1", &scene6::Lever1)
        .required("Lever2", &scene6::Lever2)
        .required("MachineBtn1", &scene6::MachineBtn1)
        .required("MachineBtn2", &scene6::MachineBtn2)
        .required("OnBtn", &scene6::OnBtn)
        .required("OffBtn", &scene6::OffBtn)
        .required("Green", &scene6::Green)
        .required("Red", &scene6::Red)
        .method("ConveyerPlay", &scene6::ConveyerPlay)
        .method("ConveyerStop", &scene6::ConveyerStop)
        .method("CupsIn", &scene6::CupsIn)
        .method("MachineButton1", &scene6::MachineButton1)
        .method("OnButton", &scene6::OnButton)
        .method("ChangeToGreen", &scene6::ChangeToGreen)
        .method("ChangeToRed", &scene6::ChangeToRed)
        .method("LidPlace", &scene6::LidPlace)
        .method("MachineButton2", &scene6::MachineButton2)
        .method("LidShow", &scene6::LidShow);
}

namespace {
using sw::Tween;

// The lamps, the on/off sprites and the lids are white sprites: only their alpha says more.
void White(sw::SceneObject* o, float alpha) {
    sw::SetSpriteColor(o, {1, 1, 1, alpha});
}
}  // namespace

// A. Start.
void scene6::StepStart() {
    // The fields are checked as the scene loads; a bottle's lid is its first child.
    for (auto* o : Bottles)
        if (o->childCount() == 0) {
            sw::Engine::Get().ContentError("scene " + sw::Engine::Get().sceneName() + ": scene6: \"" +
                                           o->name() + "\" has no lid (a first child)");
            return;
        }
    counter = 0;
    sw::PlayParticles("EndP2");
    ButtonFalse();
    ConveyerPlay();
    InvokeLater("CupsIn", 1);
}

void scene6::ButtonFalse() {
    for (auto* b : {MachineBtn1, MachineBtn2, NextBtn, OnBtn}) sw::SetButtonInteractable(b, false);
}

void scene6::ConveyerPlay() {
    kit::ConveyorPlay(Wheels);
}
void scene6::ConveyerStop() {
    kit::ConveyorStop(Wheels);
}

sw::SceneObject* scene6::Cup() const {
    // Valid only while counter is 1 to 6: cup 1 is entry 0, and a counter of 0 would wrap to a
    // huge index.
    return Cups[std::size_t(counter - 1)];
}
sw::SceneObject* scene6::Bottle() const {
    return Bottles[std::size_t(counter - 1)];
}

// B1. The next cup rolls in under machine 1, or the step is complete.
void scene6::CupsIn() {
    // Counting comes first, so the first call works on cup 1. After the sixth cup counter becomes
    // 7, which ends the step and goes back to 0 before Cup() or Bottle() could use it.
    counter += 1;
    if (counter > kCups) {
        counter = 0;
        ConveyerStop();
        NextCome();
        return;
    }
    ConveyerPlay();
    Tween::MoveX(Cup(), -4, 1).OnComplete(this, [this] {
        SoundPlay();
        ParticlePlay();
        ConveyerStop();
        kit::ShowAlpha(sw::FindObject("Arrow1"));
        sw::SetButtonInteractable(MachineBtn1, true);
    });
}

// B2. Machine 1 grips the cup, lifts it, carries it into the middle machine and comes back.
void scene6::MachineButton1() {
    kit::HideAlpha(sw::FindObject("Arrow1"));
    sw::SetButtonInteractable(MachineBtn1, false);
    sw::SceneObject* cup = Cup();
    // Counting from the press, the rod is down after 1 s, the arms close during the next one, and
    // the lift waits 2 s, so it starts with the cup gripped. The cup is let go after 1 + 2 + 1 + 1
    // + 1.5 = 6.5 s, and the start button comes on 2.5 s later.
    Tween::LocalMoveY(Rod1, -1.55f, 1).OnComplete(this, [this, cup] {
        Tween::LocalRotate(Lever1, {0, 0, -25}, 1);
        Tween::LocalRotate(Lever2, {0, 0, 25}, 1);
        cup->SetParent(Rod1, true);
        Tween::LocalMoveY(Rod1, -0.65f, 1).Delay(2).OnComplete(this, [this, cup] {
            Tween::MoveX(MachineBtn1, 0, 1.5f).Delay(1).OnComplete(this, [this, cup] {
                SoundPlay();
                ParticlePlay();
                // The cup must leave the rod before the carriage goes back, or it would be carried
                // back too.
                cup->SetParent(nullptr, true);
                Lever1->setLocalEulerAngles({0, 0, 0});
                Lever2->setLocalEulerAngles({0, 0, 0});
                Tween::MoveX(MachineBtn1, -3.98f, 1.5f).Delay(1).OnComplete(this, [this] {
                    kit::ShowAlpha(sw::FindObject("Arrow2"));
                    sw::SetButtonInteractable(OnBtn, true);
                });
            });
        });
    });
}

// B3. The middle machine runs: one more fan spin and one more blinking lamp every time.
void scene6::OnButton() {
    kit::HideAlpha(sw::FindObject("Arrow2"));
    sw::SetButtonInteractable(OnBtn, false);
    ChangeToGreen();
    sw::FindObject("fan")->AddComponent<LoopRotateFast>();
    sw::FindObject("Blink1")->AddComponent<BlinkEffect>();
    sw::HashTween::ShakePosition(sw::FindObject("MiddleMachine"), {.amount = {0.04f, 0.04f, 0}, .time = 1});
    SoundPlay();
    ParticlePlay();
    // This delay is the machine's running time, since LidPlace begins by switching the lamps back
    // to red.
    InvokeLater("LidPlace", 2);
}

void scene6::ChangeToGreen() {
    // Alpha changes only what is seen; whether the button can be pressed is set separately through
    // SetButtonInteractable.
    White(OnBtn, 0);
    White(OffBtn, 1);
    White(Red, 0);
    White(Green, 1);
}

void scene6::ChangeToRed() {
    White(OnBtn, 1);
    White(OffBtn, 0);
    White(Red, 1);
    White(Green, 0);
}

// B4. The machine stops and the cup's container rides under machine 2.
void scene6::LidPlace() {
    ChangeToRed();
    ConveyerPlay();
    Tween::MoveX(Bottle(), 4, 2).OnComplete(this, [this] {
        ConveyerStop();
        kit::ShowAlpha(sw::FindObject("Arrow3"));
        sw::SetButtonInteractable(MachineBtn2, true);
    });
}

// B5. The press comes down, the container leaves, and the next cup follows.
void scene6::MachineButton2() {
    kit::HideAlpha(sw::FindObject("Arrow3"));
    sw::SetButtonInteractable(MachineBtn2, false);
    // LidShow looks the container up through counter when it runs. That is still the right one at
    // 0.4 s, because the next CupsIn comes no sooner than 1 + 1 + 0.1 + 2 = 4.1 s after the press.
    InvokeLater("LidShow", 0.4f);
    sw::SceneObject* bottle = Bottle();
    Tween::PunchPosition(Rod3, {0, -1.7f, 0}, 1, 2, 1).OnComplete(this, [this, bottle] {
        Tween::LocalMoveY(Rod3, 0.15f, 1).OnComplete(this, [this, bottle] {
            ConveyerPlay();
            Tween::MoveX(bottle, 10, 2).Delay(0.1f).OnComplete(this, [this] {
                // The stop has to precede CupsIn, which starts the belt again for another cup; in
                // the other order the next cup would ride in on a standing belt.
                ConveyerStop();
                CupsIn();
            });
        });
    });
}

// B5, 0.4 s after the press, while the rod is still moving: the lid is on.
void scene6::LidShow() {
    sw::PlaySound("ButtonSound1");
    ParticlePlay();
    White(Bottle()->GetChild(0), 1);
}

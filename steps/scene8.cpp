#include "steps/scene8.h"

#include "core/SceneTable.h"
#include "core/StoreLink.h"
#include "platform/tween/HashTween.h"
#include "platform/tween/Tween.h"

SW_COMPONENT(scene8) {
    DescribeStep(t, NextButtonIs::Absent);
    t.required("Left", &scene8::Left)
        .required("Right", &scene8::Right)
        .required("Bus", &scene8::Bus)
        .required("Home", &scene8::Home)
        .required("RateUs", &scene8::RateUs)
        .required("Replay", &scene8::Replay)
        .field("StoreAddress", &scene8::StoreAddress)
        .method("CameraMove", &scene8::CameraMove)
        .method("ButtonTrue1", &scene8::ButtonTrue1)
        .method("LeftButton", &scene8::LeftButton)
        .method("RightButton", &scene8::RightButton)
        .method("Up", &scene8::Up)
        .method("Resume", &scene8::Resume)
        .method("BusOut", &scene8::BusOut)
        .method("ButtonsIn", &scene8::ButtonsIn)
        .method("ButtonTrue2", &scene8::ButtonTrue2)
        .method("ReplayButton", &scene8::ReplayButton)
        .method("HomeButton", &scene8::HomeButton)
        .method("RateUsButton", &scene8::RateUsButton)
        .method("CarReposition", &scene8::CarReposition);
}

namespace {
constexpr float kPanEndX = -6.3f;
constexpr float kRoadEndX = 32;
constexpr float kDriveSpeed = 4;
constexpr float kTyreSpin = 2100;
constexpr float kTyreSpeed = 300;
const sw::Vec3 kBusExit{42, -2.6f, 0};
const sw::Vec3 kCarEnd{-15, -2.3f, 0};
const sw::Vec3 kCarStart{41, -2.3f, 0};
}  // namespace

// A: creation settings (StepController), the buttons off, the pan in 2 s.
void scene8::StepStart() {
    if (!Left || !Right || !Bus || !Home || !RateUs || !Replay) {
        sw::Engine::Get().ContentError("scene " + sw::Engine::Get().sceneName() +
                                       ": scene8 needs Left, Right, Bus, Home, RateUs and Replay");
        return;
    }
    ButtonFalse();
    InvokeLater("CameraMove", 2);
}

void scene8::ButtonFalse() {
    for (sw::SceneObject* b : {Left, Right, Home, RateUs, Replay}) sw::SetButtonInteractable(b, false);
}

// B: the pan to the bus; then the arrows rise one after the other, the camera takes the
// arrows and the bus along, and the arrows are live at once.
void scene8::CameraMove() {
    sw::Tween::MoveX(sw::FindObject("Main Camera"), kPanEndX, 4.5f)
        .Ease(sw::Ease::Linear)
        .OnComplete(this, [this] {
            sw::Tween::MoveY(Left, -3.2f, 1).OnComplete(this, [this] { sw::Tween::MoveY(Right, -3.2f, 1); });
            sw::SceneObject* camera = sw::FindObject("Main Camera");
            for (sw::SceneObject* o : {Left, Right, Bus}) o->SetParent(camera, true);
            ButtonTrue1();
        });
}

void scene8::ButtonTrue1() {
    sw::SetButtonInteractable(Left, true);
    sw::SetButtonInteractable(Right, true);
}

// C: driving. Pressing the same arrow again resumes the paused drive (the equal request is
// dropped); the other arrow replaces it.
void scene8::LeftButton() {
    Resume();
    sw::HashTween::MoveTo(sw::FindObject("Main Camera"), {.position = sw::Vec3{kPanEndX, 0, -10},
                                                          .speed = kDriveSpeed,
                                                          .delay = 0,
                                                          .easeType = sw::Ease::Linear,
                                                          .loopType = sw::LoopType::None,
                                                          .onComplete = "",
                                                          .onCompleteTarget = &object()});
    SpinBusTyres(kTyreSpin);
}

void scene8::RightButton() {
    Resume();
    sw::HashTween::MoveTo(sw::FindObject("Main Camera"), {.position = sw::Vec3{kRoadEndX, 0, -10},
                                                          .speed = kDriveSpeed,
                                                          .delay = 0,
                                                          .easeType = sw::Ease::Linear,
                                                          .loopType = sw::LoopType::None,
                                                          .onComplete = "BusOut",
                                                          .onCompleteTarget = &object()});
    SpinBusTyres(-kTyreSpin);
}

void scene8::Up() {
    for (const char* name : {"Main Camera", "BusTyre1", "BusTyre2"})
        sw::HashTween::Pause(sw::FindObject(name));
}

void scene8::Resume() {
    for (const char* name : {"Main Camera", "BusTyre1", "BusTyre2"})
        sw::HashTween::Resume(sw::FindObject(name));
}

void scene8::SpinBusTyres(float z) {
    for (const char* name : {"BusTyre1", "BusTyre2"})
        sw::HashTween::RotateTo(sw::FindObject(name), {.z = z,
                                                       .speed = kTyreSpeed,
                                                       .delay = 0,
                                                       .easeType = sw::Ease::Linear,
                                                       .loopType = sw::LoopType::Loop});
}

// D: the end of the road. The arrows are switched off first: held, they let go here (their
// release pauses nothing that runs yet), and dropped out of view they can no longer drive
// the camera back and leave the end buttons out of reach.
void scene8::BusOut() {
    sw::SetButtonInteractable(Left, false);
    sw::SetButtonInteractable(Right, false);
    for (sw::SceneObject* o : {Left, Right, Bus}) o->SetParent(nullptr, true);
    sw::Tween::MoveY(Left, -6, 0.5f);
    sw::Tween::MoveY(Right, -6, 0.5f);
    Resume();
    sw::HashTween::MoveTo(Bus, {.position = kBusExit,
                                .speed = kDriveSpeed,
                                .delay = 0,
                                .easeType = sw::Ease::Linear,
                                .loopType = sw::LoopType::None,
                                .onComplete = "ButtonsIn",
                                .onCompleteTarget = &object()});
    SpinBusTyres(-kTyreSpin);
}

// E: replay, rate and home pop in 0.75 s apart; then the sound, the burst, all three live.
void scene8::ButtonsIn() {
    auto pop = [](sw::SceneObject* b) {
        return sw::Tween::Scale(b, {1, 1, 1}, 0.5f).Delay(0.25f).Ease(sw::Ease::InOutExpo);
    };
    pop(Replay).OnComplete(this, [this, pop] {
        pop(RateUs).OnComplete(this, [this, pop] {
            pop(Home).OnComplete(this, [this] {
                sw::PlaySound("TaskSound14");
                sw::PlayParticles("EndP2");
                ButtonTrue2();
            });
        });
    });
}

void scene8::ButtonTrue2() {
    for (sw::SceneObject* b : {Home, RateUs, Replay}) sw::SetButtonInteractable(b, true);
}

// F: the end buttons.
void scene8::ReplayButton() {
    sw::LoadScene(SceneTable::EndScreen);
}

void scene8::HomeButton() {
    sw::LoadScene(SceneTable::MainMenu);
}

void scene8::RateUsButton() {
    StoreLink::Open(StoreAddress);
}

// G: the passing car, asked for every frame; while a crossing runs the equal request is
// dropped, and after CarReposition the next frame starts a new one.
void scene8::StepUpdate() {
    sw::HashTween::MoveTo(sw::FindObject("Car"), {.position = kCarEnd,
                                                  .speed = 5,
                                                  .delay = 0,
                                                  .easeType = sw::Ease::Linear,
                                                  .loopType = sw::LoopType::None,
                                                  .onComplete = "CarReposition",
                                                  .onCompleteTarget = &object()});
    for (const char* name : {"CarTyre1", "CarTyre2"})
        sw::HashTween::RotateTo(sw::FindObject(name), {.z = kTyreSpin,
                                                       .speed = kTyreSpeed,
                                                       .delay = 0,
                                                       .easeType = sw::Ease::Linear,
                                                       .loopType = sw::LoopType::Loop});
}

void scene8::CarReposition() {
    sw::FindObject("Car")->setPosition(kCarStart);
}

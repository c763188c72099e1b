/*
 * Runs the menu as a chain of timers and tween callbacks: Awake turns the buttons off and
 * schedules TextIn, whose nested callbacks bring in one object after another and end in
 * ButtonTrue, which turns the buttons on and schedules exit1. The flag set there is kept in
 * GameManager and lets Update answer the back key with the popup. From the popup, yes quits and no
 * slides it away again.
 */
#include "screens/mainmenu.h"

#include "ads/CrossPromotion.h"
#include "core/CreationSettings.h"
#include "core/GameManager.h"
#include "core/SceneTable.h"
#include "core/StoreLink.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/tween/HashTween.h"
#include "platform/tween/Tween.h"
#include "screens/BgSoundController.h"

using sw::Tween;
using sw::Vec3;

void mainmenu::Awake() {
    CreationSettings::Apply();
    if (sw::AudioSource* music = BgSoundController::Music()) music->setEnabled(true);
    sw::PlaySound("bgsound");
    PlayAndRate(false);
    InvokeLater("TextIn", 0.5f);
}

void mainmenu::Update() {
    CreationSettings::LockOrientation();
    // With the more-games panel open the back key only closes the panel.
    if (sw::Input::BackKeyReleased() && GameManager::Instance().exit && !CrossPromotion::AnyPanelOpen()) {
        sw::SceneObject* pop = sw::FindObject("pop");
        // A slide-out still running would switch play and rate back on under the open popup.
        Tween::KillAll(pop);
        Tween::Move(pop, {0, 0, 0}, 0.5f).Ease(sw::Ease::Linear);
        PlayAndRate(false);
    }
}

// Each row of the entrance starts when the one before it ends.
void mainmenu::TextIn() {
    // Counted from Awake: TextIn runs at 0.5 s, the man arrives at 1.5, the text at 3, play at 4.5
    // and rate at 6.5, so ButtonTrue comes at about 6.75 s and exit1 at 7.75 s.
    Tween::Move(sw::FindObject("man"), {4.6f, -0.7f, 0}, 1).OnComplete(this, [this] {
        Tween::Jump(sw::FindObject("text"), {-3.1f, 1.77f, 0}, 1.5f, 1, 1)
            .Delay(0.5f)
            .OnComplete(this, [this] {
                Tween::Jump(sw::FindObject("play"), {0.25f, -1.25f, 0}, 2, 3, 1.5f).OnComplete(this, [this] {
                    PulseAndSpin(sw::FindObject("play"));
                    Tween::Jump(sw::FindObject("rate"), {1.8f, -3, 0}, 2, 1, 2).OnComplete(this, [this] {
                        PulseAndSpin(sw::FindObject("rate"));
                        InvokeLater("ButtonTrue", 0.25f);
                    });
                });
            });
    });
}

void mainmenu::PulseAndSpin(sw::SceneObject* button) {
    // The pulse changes the scale and the spin the rotation, so the two can loop on the same
    // button together.
    sw::ScaleToArgs pulse;
    pulse.x = 1.1f;
    pulse.y = 1.1f;
    pulse.time = 0.5f;
    pulse.easeType = sw::Ease::InOutElastic;
    pulse.loopType = sw::LoopType::PingPong;
    sw::HashTween::ScaleTo(button, pulse);

    sw::RotateToArgs spin;
    // Three whole turns of 360 degrees: the end looks the same as angle 0, so a loop that starts
    // from there repeats without a visible jump.
    spin.z = -1080.0f;
    spin.time = 4;
    spin.delay = 0.1f;
    spin.easeType = sw::Ease::OutElastic;
    spin.loopType = sw::LoopType::Loop;
    sw::HashTween::RotateTo(button, spin);
}

void mainmenu::ButtonTrue() {
    PlayAndRate(true);
    InvokeLater("exit1", 1);
}

void mainmenu::exit1() {
    GameManager::Instance().exit = true;
}

void mainmenu::play() {
    // Disarms the back key: Update opens the popup only while this flag is set.
    GameManager::Instance().exit = false;
    sw::LoadScene(SceneTable::Loading);
}

void mainmenu::rate() {
    StoreLink::Open(StoreAddress);
}

void mainmenu::OpenLink(const std::string& link) {
    sw::App::OpenURL(link);
}

void mainmenu::yes() {
    sw::App::Quit();
}

void mainmenu::no() {
    // Play and rate come back only when the slide has ended. The exit flag stays set, so the back
    // key can call the popup in again, even during this slide.
    Tween::Move(sw::FindObject("pop"), {PopupOutX, 0, 0}, 1).Ease(sw::Ease::Linear).OnComplete(this, [this] {
        PlayAndRate(true);
    });
}

void mainmenu::PlayAndRate(bool on) {
    sw::SetButtonInteractable("play", on);
    sw::SetButtonInteractable("rate", on);
}

SW_COMPONENT(mainmenu) {
    t.field("StoreAddress", &mainmenu::StoreAddress)
        .method("TextIn", &mainmenu::TextIn)
        .method("ButtonTrue", &mainmenu::ButtonTrue)
        .method("exit1", &mainmenu::exit1)
        .method("play", &mainmenu::play)
        .method("rate", &mainmenu::rate)
        .method("OpenLink", &mainmenu::OpenLink)
        .method("yes", &mainmenu::yes)
        .method("no", &mainmenu::no);
}

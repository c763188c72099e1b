/*
 * Drives the colouring machine from the choice of a colour to the emptied machine, as callbacks
 * that each enable the next control. The chosen number is kept in GameManager::ColorSelect and
 * names the bottle, stream and slime sprites, while GameManager::BottleDrag tells the first pour
 * from the second. BottleIn and PourDone form a loop that runs twice, with ColorAddition1 in
 * between. Alongside this run an earned reward may arrive, which is why the constructor subscribes
 * and Leave ends the subscription.
 */
#include "steps/scene3.h"

#include "ads/AdCalls.h"
#include "core/EarnedRewards.h"
#include "core/GameManager.h"
#include "core/PrefKeys.h"
#include "core/StepKit.h"
#include "interaction/DragScene3.h"
#include "interaction/LoopRotateFast.h"
#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/components/Animator.h"
#include "platform/components/BoxCollider.h"
#include "platform/tween/HashTween.h"
#include "platform/tween/Tween.h"

scene3* scene3::instance = nullptr;

namespace {
constexpr int kFirstLockedColour = 2;
// Both ends count: 6 - 2 + 1 = 5 overlays.
constexpr std::size_t kLockedColours = scene3::kColours - kFirstLockedColour + 1;
constexpr float kPopupDelay = 0.5f;
constexpr float kBottleInDelay = 3;
constexpr float kTiltBackDelay = 1.5f;

void EnableAnimator(const std::string& name) {
    if (auto* anim = kit::Need<sw::Animator>(name, "animator")) anim->setEnabled(true);
}

void Spin(const std::string& name) {
    if (sw::SceneObject* o = sw::FindObject(name)) o->AddComponent<LoopRotateFast>();
}

void ColourButtons(bool on) {
    for (int i = 1; i <= scene3::kColours; ++i) sw::SetButtonInteractable(kit::Name("color", i), on);
}
}  // namespace

scene3::scene3() : StepController(3) {
    instance = this;
    // The callback holds a bare `this`, so the token must be given back before the object goes;
    // Leave does that.
    rewardToken_ =
        EarnedRewards::Subscribe([this](const std::string& placement) { RewardEarned(placement); });
}

scene3::~scene3() {
    Leave();
}

void scene3::OnDestroy() {
    Leave();
}

// Runs from both OnDestroy and the destructor, so a second call must do nothing: the token is
// zeroed after use, and `instance` is cleared only if it still points here, which spares a
// controller created since.
void scene3::Leave() {
    if (instance == this) instance = nullptr;
    if (rewardToken_) EarnedRewards::Unsubscribe(rewardToken_);
    rewardToken_ = 0;
}

// A watched video unlocks the colour tapped last, on disk before the overlays repaint.
void scene3::RewardEarned(const std::string& placement) {
    // Rewards for other placements go by, as does one that arrives once this component or its
    // object is destroyed.
    if (placement != "UnlockSlime" || destroyed() || object().destroyed()) return;
    sw::App::SetPref(PrefKeys::Unlock(slimeID), PrefKeys::UnlockedValue);
    unlock();
}

// The popup grows with every button off, then offers its colours.
void scene3::StepStart() {
    ButtonFalse();
    sw::PlayParticles("EndP1");
    GameManager::Instance().BottleDrag = 0;
    // The colours open 0.5 + 1 = 1.5 seconds after the start, when the popup is full size.
    sw::Tween::Scale(PopUp, {1, 1, 1}, 1).Delay(kPopupDelay).OnComplete(this, [] { ColourButtons(true); });
    unlock();
}

void scene3::ButtonFalse() {
    sw::SetButtonInteractable(NextBtn, false);
    ButtonsOff(Numbered("color", 1, kColours));
    ButtonsOff(Numbered("Gol", 1, 3));
    ButtonsOff(Numbered("LiverUp", 1, 2));
}

// Locks and the colour choice.
void scene3::unlock() {
    for (int n = kFirstLockedColour; n <= kColours; ++n) {
        if (!PrefKeys::IsColourUnlocked(n)) continue;
        // Colour 1 has no overlay, so colour 2 maps to entry 0 and colour 6 to entry 4.
        std::size_t i = std::size_t(n - kFirstLockedColour);
        sw::SetSpriteColor(lockImages[i], off);
    }
}

void scene3::ColorSelectButton(int num) {
    GameManager::Instance().ColorSelect = num;
    // Noted before the lock check, because RewardEarned unlocks whichever colour this names. After
    // the video the player has to tap again; the reward itself chooses nothing.
    slimeID = num;
    if (!PrefKeys::IsColourUnlocked(num)) {
        // A watched video unlocks slimeID (RewardEarned); the popup stays as it is.
        if (AdCalls::instance) AdCalls::instance->RewardVideo("UnlockSlime");
        return;
    }
    // Off before the popup shrinks, so no other tap can change ColorSelect once the run has begun.
    ColourButtons(false);
    sw::Resources::SetSprite(sw::FindObject("Slime1"),
                             sw::Resources::LoadSprite(kit::Name("SlimeColor/SlimeColor", num)));
    sw::Resources::SetSprite(sw::FindObject("Slime2"),
                             sw::Resources::LoadSprite(kit::Name("SlimeColor/SlimeColor", num)));
    sw::Tween::Scale(PopUp, {0, 0, 0}, 1).Delay(kPopupDelay).OnComplete(this, [this] {
        PopUp->SetActive(false);
        sw::PlaySound("TaskSound5");
        sw::PlayParticles("ShineP1");
        GolBtnTrue1();
    });
}

void scene3::GolBtnTrue1() {
    kit::Offer("Arrow1", "Gol1");
}

// A pressed dial goes off, spins, drops its arrow and starts its part of the run.
void scene3::GolButton(int num) {
    sw::SetButtonInteractable(kit::Name("Gol", num), false);
    switch (num) {
        case 1:
            TurnDial(1, "Arrow1");
            BottleIn();
            break;
        case 2:
            TurnDial(2, "Arrow5");
            LiverButton1();
            break;
        case 3:
            TurnDial(3, "Arrow8");
            EmptyMachine();
            break;
        default:
            break;
    }
}

void scene3::TurnDial(int num, const char* arrow) {
    sw::HashTween::DialTurn(sw::FindObject(kit::Name("Gol", num)));
    sw::HideSprite(sw::FindObject(arrow));
}

sw::SceneObject* scene3::Bottle() {
    // Looked up anew on each call: a ColorSelect of 4 gives "Bottle4".
    return sw::FindObject(kit::Name("Bottle", GameManager::Instance().ColorSelect));
}

// The bottle comes out and can be picked up; the inlet of this pour is the open one.
void scene3::BottleIn() {
    // Arrival comes 3 + 1 = 4 seconds after the call, for the second pour as for the first.
    sw::Tween::Move(Bottle(), kBottleOut, 1).Delay(kBottleInDelay).OnComplete(this, [this] {
        BottleArrived();
    });
}

void scene3::BottleArrived() {
    sw::SceneObject* bottle = Bottle();
    GameManager& gm = GameManager::Instance();
    sw::PlaySound("TaskSound7");
    sw::PlayParticles("Star2");
    // Counts arrivals since StepStart: 1 opens the first inlet and shuts the second, 2 does the
    // reverse.
    gm.BottleDrag += 1;
    bottle->AddComponent<DragScene3>();
    if (auto* box = bottle->GetComponent<sw::BoxCollider>()) box->setEnabled(true);
    sw::ShowSprite(sw::FindObject("Arrow2"));
    if (gm.BottleDrag == 1 || gm.BottleDrag == 2) {
        sw::Log("Bottle Drag " + std::to_string(gm.BottleDrag));
        MachineCollider1->SetActive(gm.BottleDrag == 1);
        MachineCollider2->SetActive(gm.BottleDrag == 2);
    }
}

// The pour, after a zone has tilted the bottle over its inlet.
void scene3::ColorAddition1() {
    sw::PlaySound("WaterSound1");
    sw::PlayParticles(kit::Name("ColorP", GameManager::Instance().ColorSelect));
    // The bottle hangs tilted for 1.5 seconds, then takes 1 second to turn upright, so PourDone
    // follows 2.5 seconds after the pour starts.
    sw::Tween::Rotate(Bottle(), {0, 0, 0}, 1).Delay(kTiltBackDelay).OnComplete(this, [this] { PourDone(); });
}

void scene3::PourDone() {
    int colour = GameManager::Instance().ColorSelect;
    // After the first pour the count is 1 and the bottle is sent out again, which raises it to 2;
    // after the second it leaves for good.
    if (GameManager::Instance().BottleDrag != 2) {
        BottleIn();
        return;
    }
    sw::PlaySound(kit::Name("TaskSound", colour));
    sw::PlayParticles("EndP1");
    sw::Tween::MoveX(Bottle(), kBottleGoneX, 1).OnComplete(this, [this] {
        SoundPlay();
        ParticlePlay();
        kit::Offer("Arrow5", "Gol2");
    });
}

void scene3::LiverButton1() {
    kit::Offer("Arrow6", "LiverUp1");
}

// A lever goes down and its half of the machine runs and makes its slime.
void scene3::LiverUpButton(int num) {
    if (num != 1 && num != 2) return;
    // Arrow numbers run 5 ahead of the levers: lever 1 has Arrow6, lever 2 has Arrow7.
    kit::Withdraw(kit::Name("Arrow", 5 + num), kit::Name("LiverUp", num));
    sw::HideSprite(sw::FindObject(kit::Name("LiverUp", num)));
    sw::ShowSprite(sw::FindObject(kit::Name("LiverDown", num)));
    EnableAnimator(kit::Name("RedBar", num));
    EnableAnimator(kit::Name("GreenBar", num));
    Spin(kit::Name("fan", num));
    Spin(kit::Name("Round", num));
    sw::ShowSprite(sw::FindObject(kit::Name("light", num)));
    sw::Tween::Scale(sw::FindObject(kit::Name("Slime", num)), {1, 1, 1}, 1).OnComplete(this, [this, num] {
        // The next control is offered only when this slime is full size, which keeps the order
        // lever 1, lever 2, third dial.
        if (num == 1)
            kit::Offer("Arrow7", "LiverUp2");
        else
            kit::Offer("Arrow8", "Gol3");
        SoundPlay();
        ParticlePlay();
        if (num == 1) sw::PlaySound("MachineSound");
    });
}

// Both slimes go, one after the other, and the step is complete.
void scene3::EmptyMachine() {
    sw::Tween::Scale(sw::FindObject("Slime1"), {0, 0, 0}, 1).OnComplete(this, [this] {
        // Nested so that NextCome waits for both slimes, 2 seconds in all.
        sw::Tween::Scale(sw::FindObject("Slime2"), {0, 0, 0}, 1).OnComplete(this, [this] { NextCome(); });
    });
}

SW_COMPONENT(scene3) {
    DescribeStep(t);
    t.required("PopUp", &scene3::PopUp)
        .required("MachineCollider1", &scene3::MachineCollider1)
        .required("MachineCollider2", &scene3::MachineCollider2)
        .required("lockImages", &scene3::lockImages, kLockedColours)
        .field("off", &scene3::off)
        .method("unlock", &scene3::unlock)
        .method("ColorSelectButton", &scene3::ColorSelectButton)
        .method("GolBtnTrue1", &scene3::GolBtnTrue1)
        .method("GolButton", &scene3::GolButton)
        .method("BottleIn", &scene3::BottleIn)
        .method("LiverButton1", &scene3::LiverButton1)
        .method("ColorAddition1", &scene3::ColorAddition1)
        .method("LiverUpButton", &scene3::LiverUpButton);
}

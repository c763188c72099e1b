/*
 * Packs six bottles and sends them off by bus as one chain of timed callbacks. StepStart schedules
 * BottlesIn, which counts a bottle in and hands it to BottleWaits when its ride ends. BottlesIn
 * runs once per bottle, and the call after the sixth goes to BoxClosed. From there BusIn,
 * AddDragBox and DoorClose follow, with a DragScene7 on the bottle or the box wherever the player
 * has to act. Several links are method names in strings, so a renamed method needs its string
 * changed too.
 */
#include "steps/scene7.h"

#include "core/GameManager.h"
#include "core/StepKit.h"
#include "interaction/DragScene7.h"
#include "platform/Registry.h"
#include "platform/components/BoxCollider.h"
#include "platform/tween/HashTween.h"
#include "platform/tween/Tween.h"

scene7* scene7::InstanceScene7 = nullptr;

namespace {
constexpr float kBeltStopX = -4.85f;  // where a bottle waits on the belt
constexpr float kBusY = 0.33f;
constexpr float kBusStopX = 2;  // at the loading bay
constexpr float kBusGoneX = 10;
constexpr float kBusSpeed = 4;
// Local x of the door, because both slides use LocalMoveX; the positions above are for the belt
// and the bus.
constexpr float kDoorOpenX = -1;
constexpr float kDoorClosedX = 0.315f;

// An object without a BoxCollider is left as it is, but the object itself must exist.
void EnableCollider(sw::SceneObject* o) {
    if (auto* box = o->GetComponent<sw::BoxCollider>()) box->setEnabled(true);
}
}  // namespace

SW_COMPONENT(scene7) {
    DescribeStep(t);
    t.required("Bottles", &scene7::Bottles, scene7::kBottles)
        .required("BottlesInside", &scene7::BottlesInside, scene7::kBottles)
        .required("Wheels", &scene7::Wheels)
        .required("PackBox", &scene7::PackBox)
        .required("OpenBox", &scene7::OpenBox)
        .required("Bus", &scene7::Bus)
        .required("Tyre1", &scene7::Tyre1)
        .required("Tyre2", &scene7::Tyre2)
        .required("Door", &scene7::Door)
        .method("ConveyerPlay", &scene7::ConveyerPlay)
        .method("ConveyerStop", &scene7::ConveyerStop)
        .method("BottlesIn", &scene7::BottlesIn)
        .method("BusIn", &scene7::BusIn)
        .method("AddDragBox", &scene7::AddDragBox)
        .method("DoorClose", &scene7::DoorClose);
}

// The comparison keeps a controller that goes late from clearing a pointer that already belongs to
// another one.
scene7::~scene7() {
    if (InstanceScene7 == this) InstanceScene7 = nullptr;
}

void scene7::OnDestroy() {
    if (InstanceScene7 == this) InstanceScene7 = nullptr;
}

// A. Start.
void scene7::StepStart() {
    if (!InstanceScene7) InstanceScene7 = this;
    sw::PlayParticles("EndP2");
    counter = 0;
    GameManager::Instance().Counter = 0;
    ConveyerPlay();
    // With the ride's 0.75 s delay and 2 s move, the first bottle stands about 3.75 s after the
    // start.
    InvokeLater("BottlesIn", 1);
}

void scene7::ConveyerPlay() {
    kit::ConveyorPlay(Wheels);
}

void scene7::ConveyerStop() {
    kit::ConveyorStop(Wheels);
}

// B. The next bottle rides in; D once all six are packed.
void scene7::BottlesIn() {
    counter += 1;
    // The seventh call makes counter 7 and leaves here, before the index below could reach past
    // the sixth bottle.
    if (counter > kBottles) {
        BoxClosed();
        return;
    }
    GameManager::Instance().Counter = counter;
    ConveyerPlay();
    sw::SceneObject* bottle = Bottles[std::size_t(counter - 1)];
    sw::Tween::MoveX(bottle, kBeltStopX, 2).Delay(0.75f).OnComplete(this, [this, bottle] {
        BottleWaits(bottle);
    });
}

void scene7::BottleWaits(sw::SceneObject* bottle) {
    ConveyerStop();
    kit::ShowAlpha(sw::FindObject("Arrow1"));
    // Added only when the ride is over, so the drag and the belt tween do not both move the
    // bottle.
    bottle->AddComponent<DragScene7>();
    EnableCollider(bottle);
}

// D. The box is full: it closes and hops, and the bus is called.
void scene7::BoxClosed() {
    counter = 0;
    GameManager::Instance().Counter = 0;
    if (auto* zone = sw::FindObject("PackingCollider"))
        if (auto* box = zone->GetComponent<sw::BoxCollider>()) box->setEnabled(false);
    OpenBox->SetActive(false);
    for (int i = 0; i < kBottles; ++i) {
        BottlesInside[std::size_t(i)]->SetActive(false);
        Bottles[std::size_t(i)]->SetActive(false);
    }
    PackBox->SetActive(true);
    // The 0.7 s hop and the 1 s wait bring the bus in 1.7 s after the box closes.
    sw::Tween::Jump(PackBox, PackBox->localPosition(), 1, 1, 0.7f).OnComplete(this, [this] {
        InvokeLater("BusIn", 1);
    });
}

// A static function has no controller at hand, so the bus and the receiver of the method named by
// then are found by object name.
void scene7::DriveBusTo(float x, const char* then) {
    sw::HashTween::MoveTo(sw::FindObject("Bus"), {.position = sw::Vec3{x, kBusY, 0},
                                                  .speed = kBusSpeed,
                                                  .delay = 0.1f,
                                                  .easeType = sw::Ease::Linear,
                                                  .onComplete = then,
                                                  .onCompleteTarget = sw::FindObject("scene7")});
}

// The rotation loops, so it has no end of its own and runs until it is paused.
void scene7::SpinTyre(const char* name) {
    sw::HashTween::RotateTo(sw::FindObject(name), {.z = -2100.0f,
                                                   .speed = 200,
                                                   .delay = 0.1f,
                                                   .easeType = sw::Ease::Linear,
                                                   .loopType = sw::LoopType::Loop});
}

// E. The bus drives in with its tyres turning.
void scene7::BusIn() {
    DriveBusTo(kBusStopX, "AddDragBox");
    SpinTyre("tyre1");
    SpinTyre("tyre2");
}

// F. The bus stands, the door slides open and the box can be carried.
void scene7::AddDragBox() {
    SoundPlay();
    ParticlePlay();
    // Paused, not removed: DoorClose resumes these same rotations when the bus leaves.
    sw::HashTween::Pause(sw::FindObject("tyre1"));
    sw::HashTween::Pause(sw::FindObject("tyre2"));
    sw::Tween::LocalMoveX(Door, kDoorOpenX, 1.5f).OnComplete(this, [this] {
        kit::ShowAlpha(sw::FindObject("Arrow2"));
        PackBox->AddComponent<DragScene7>();
        EnableCollider(PackBox);
    });
}

// H. The box is in: the door closes and the bus drives off.
void scene7::DoorClose() {
    // The bus starts in the completion callback, so it cannot move while the door is still
    // sliding.
    sw::Tween::LocalMoveX(Door, kDoorClosedX, 1.5f).OnComplete(this, [this] {
        SoundPlay();
        ParticlePlay();
        DriveBusTo(kBusGoneX, "NextCome");
        sw::HashTween::Resume(sw::FindObject("tyre1"));
        sw::HashTween::Resume(sw::FindObject("tyre2"));
    });
}

/*
 * Plays the mixing bowl as one chain of callbacks: the end of a tween or a timer starts the next
 * stage, and the chain waits wherever it has just enabled a button or made a bottle draggable.
 * While bottles arrive, `counter` selects the bottle, lid, stream and layer by number, and
 * BottlesIn alone advances it. The chain loops through BottlesIn once per bottle, then runs on to
 * the taps, where it splits into one chain per handle; these meet again in PourCounter.
 */
#include "steps/scene2.h"

#include "core/StepKit.h"
#include "interaction/DragScene2.h"
#include "interaction/LeftArrowEffect.h"
#include "interaction/ScaleBtnEffect.h"
#include "platform/components/SpriteAnimation.h"
#include "platform/tween/HashTween.h"
#include "platform/tween/Tween.h"

SW_COMPONENT(scene2) {
    DescribeStep(t);
    t.required("LiverUp", &scene2::LiverUp)
        .required("LiverDown", &scene2::LiverDown)
        .method("CameraLeft", &scene2::CameraLeft)
        .method("AddWater", &scene2::AddWater)
        .method("GolButton", &scene2::GolButton)
        .method("BottlesIn", &scene2::BottlesIn)
        .method("LidButton", &scene2::LidButton)
        .method("BowlLayerScaleUp", &scene2::BowlLayerScaleUp)
        .method("LiverUpButton", &scene2::LiverUpButton)
        .method("MixtureMix", &scene2::MixtureMix)
        .method("MixtureMix1", &scene2::MixtureMix1)
        .method("CameraMove", &scene2::CameraMove)
        .method("HandleButton", &scene2::HandleButton);
}

namespace {
constexpr sw::Color kClear{0, 0, 0, 0};
const sw::Vec3 kFull{1, 1, 1};

sw::SpriteAnimation* Clips(std::string_view name) {
    return kit::Need<sw::SpriteAnimation>(name, "sprite animation");
}

// A bottle's lid arrow is its second child.
sw::SceneObject* LidArrow(sw::SceneObject* bottle) {
    return bottle ? bottle->GetChild(1) : nullptr;
}
}  // namespace

// A: start.
void scene2::StepStart() {
    if (!LiverUp || !LiverDown || !NextBtn) {
        sw::Engine::Get().ContentError("scene " + sw::Engine::Get().sceneName() +
                                       ": scene2 needs LiverUp, LiverDown and NextBtn");
        return;
    }
    ButtonFalse();
    // Zero rather than one, because BottlesIn adds one before it picks: its first call brings
    // Bottle1.
    counter = 0;
    PourCounter = 0;
    InvokeLater("CameraLeft", 1);
}

void scene2::ButtonFalse() {
    ButtonsOff(Numbered("Gol", 1, 3));
    sw::SetButtonInteractable("LiverUp", false);
    ButtonsOff(Numbered("handle", 1, kHandles));
}

// B1
void scene2::CameraLeft() {
    sw::Tween::MoveX(sw::FindObject("Main Camera"), -6.4f, 3).OnComplete(this, [this] {
        InvokeLater("AddWater", 1);
    });
}

// B2
void scene2::AddWater() {
    kit::Offer("Arrow1", "Gol1");
}

// B3, B9, B12: every dial is switched off before it turns, and never on again.
void scene2::GolButton(int num) {
    std::string dial = kit::Name("Gol", num);
    sw::SetButtonInteractable(dial, false);
    // Any other number ends here, before a dial turns or a stage starts.
    if (num < 1 || num > 3) return;
    sw::HashTween::DialTurn(sw::FindObject(dial));
    if (num == 1)
        FirstPour();
    else if (num == 2)
        SecondPour();
    else
        Drain();
}

// B3
void scene2::FirstPour() {
    sw::HideSprite(sw::FindObject("Arrow1"));
    sw::PlaySound("WaterSound1");
    sw::PlayParticles("WaterP");
    // Sound and stream stop in the callback, so they last just as long as the 3 second rise of the
    // layer.
    sw::Tween::Scale(sw::FindObject("WaterLayer"), kFull, 3).OnComplete(this, [this] {
        kit::StopSound("WaterSound1");
        kit::StopParticles("WaterP");
        BottlesIn();
    });
}

// B4: the belt rides along with the arriving bottle.
void scene2::BottlesIn() {
    counter += 1;
    // After the fourth bottle has gone the count steps from 4 to 5, which offers the second dial
    // instead of looking for a Bottle5.
    if (counter > kBottles) {
        kit::Offer("Arrow3", "Gol2");
        return;
    }
    sw::SceneObject* bottle = sw::FindObject(kit::Name("Bottle", counter));
    sw::SceneObject* belt = sw::FindObject("belt");
    if (!bottle || !belt) return;
    belt->SetParent(bottle, true);
    int n = counter;
    sw::Tween::MoveX(bottle, -11, 1.25f).OnComplete(this, [bottle, belt, n] {
        // Detached on arrival, so the belt stays put when the bottle is later shaken, dragged and
        // sent off.
        belt->SetParent(nullptr, true);
        sw::SetButtonInteractable(kit::Name("Lid", n), true);
        if (sw::SceneObject* arrow = LidArrow(bottle)) {
            sw::ShowSprite(arrow);
            arrow->AddComponent<LeftArrowEffect>();
        }
    });
}

// B5
void scene2::LidButton(int /*num*/) {
    int m = counter;
    sw::SceneObject* bottle = sw::FindObject(kit::Name("Bottle", m));
    sw::SceneObject* lid = sw::FindObject(kit::Name("Lid", m));
    if (!bottle || !lid) return;
    sw::SetButtonInteractable(lid, false);
    sw::HideSprite(LidArrow(bottle));
    sw::HashTween::ShakePosition(bottle, {.amount = {0.08f, 0.08f, 0}, .time = 1});
    // The rise is relative to where the lid sits: from a local y of 0.5 it would go to 2.0.
    sw::Tween::LocalMoveY(lid, lid->localPosition().y + 1.5f, 0.75f).OnComplete(this, [this, bottle, lid] {
        // Freed from the bottle, the lid slides off alone; the bottle gets its drag component only
        // once the lid is out of the way.
        lid->SetParent(nullptr, true);
        sw::Tween::MoveX(lid, -15, 1).OnComplete(this, [bottle] {
            bottle->AddComponent<ScaleBtnEffect>();
            bottle->AddComponent<DragScene2>();
        });
    });
}

// B7: the bowl zone has tipped the bottle over.
void scene2::BowlLayerScaleUp() {
    sw::Log(" Bowl Layer Scale Up Function for Layer = " + std::to_string(counter));
    // The name and the bottle pointer are captured by value, so the callbacks end the same stream
    // and right the same bottle that this pour began with.
    std::string stream = kit::Name("BottleP", counter);
    sw::SceneObject* bottle = sw::FindObject(kit::Name("Bottle", counter));
    sw::PlaySound("WaterSound1");
    sw::PlayParticles(stream);
    sw::Tween::Scale(sw::FindObject(kit::Name("Layer", counter)), kFull, 3.5f)
        .OnComplete(this, [this, stream, bottle] {
            kit::StopSound("WaterSound1");
            kit::StopParticles(stream);
            // Counted from the start of the pour, the bottle is upright after 3.5 + 0.5 + 0.5 =
            // 4.5 seconds.
            sw::Tween::Rotate(bottle, {0, 0, 0}, 0.5f)
                .Delay(0.5f)
                .Ease(sw::Ease::OutElastic)
                .OnComplete(this, [this, bottle] { BottleUpright(bottle); });
        });
}

// B8: the empty bottle rides off and the belt moves on to bring the next one.
void scene2::BottleUpright(sw::SceneObject* bottle) {
    SoundPlay();
    ParticlePlay();
    sw::Tween::LocalMoveX(bottle, -20, 1.5f).OnComplete(this, [this] {
        // The belt travels on its own here, having been detached on arrival. BottlesIn waits for
        // the end of this move because it hangs the belt on the next bottle.
        sw::Tween::MoveX(sw::FindObject("belt"), -15, 1).OnComplete(this, [this] { BottlesIn(); });
    });
}

// B9: the water layer is full already, so the tween only times the pour.
void scene2::SecondPour() {
    sw::HideSprite(sw::FindObject("Arrow3"));
    sw::PlaySound("WaterSound1");
    sw::PlayParticles("WaterF");
    sw::Tween::Scale(sw::FindObject("WaterLayer"), kFull, 3).OnComplete(this, [this] {
        kit::StopSound("WaterSound1");
        kit::StopParticles("WaterF");
        sw::ShowSprite(sw::FindObject("Arrow5"));
        // The lever opens only now, so the stirring cannot begin while water still runs.
        sw::SetButtonInteractable(LiverUp, true);
    });
}

// B10
void scene2::LiverUpButton() {
    sw::HideSprite(sw::FindObject("Arrow5"));
    // Switched off before MixtureMix starts, so a second pull cannot start the stirring chain
    // twice.
    sw::SetButtonInteractable(LiverUp, false);
    sw::HideSprite(LiverUp);
    LiverDown->SetActive(true);
    MixtureMix();
}

// B10: the rod goes down and stirs the layers into one mixture.
void scene2::MixtureMix() {
    // A null animation is skipped, here and below; the tween and the timer carry the chain on
    // without it.
    if (auto* rod = Clips("MixRod")) rod->Play("MixRod1");
    sw::Tween::MoveY(sw::FindObject("MixRod"), 2, 1.5f).OnComplete(this, [this] {
        // The separate layers are hidden by a transparent colour and keep their full scale;
        // MixLayer takes their place.
        for (int i = 1; i <= kBottles; ++i) sw::SetSpriteColor(sw::FindObject(kit::Name("Layer", i)), kClear);
        sw::SetSpriteColor(sw::FindObject("WaterLayer"), kClear);
        sw::ShowSprite(sw::FindObject("MixLayer"));
        if (auto* rod = Clips("MixRod")) rod->Play("MixRod2");
        if (auto* mix = Clips("MixLayer")) mix->Play();
        // The timer, not the end of a clip, decides when the stirring is over.
        InvokeLater("MixtureMix1", kStirSeconds);
    });
}

// B11
void scene2::MixtureMix1() {
    SoundPlay();
    ParticlePlay();
    if (auto* rod = Clips("MixRod")) {
        rod->Play("MixRod1");
        rod->Stop();
    }
    if (auto* mix = Clips("MixLayer")) mix->Stop();
    sw::SetSpriteColor(sw::FindObject("MixLayer"), kClear);
    sw::ShowSprite(sw::FindObject("MixLayerFinal"));
    sw::Tween::MoveY(sw::FindObject("MixRod"), 5, 1.5f).OnComplete(this, [] {
        kit::Offer("Arrow4", "Gol3");
    });
}

// B12: no sound, no particles.
void scene2::Drain() {
    sw::HideSprite(sw::FindObject("Arrow4"));
    sw::Tween::Scale(sw::FindObject("MixLayerFinal"), {0, 0, 0}, 3).OnComplete(this, [this] {
        CameraMove();
    });
}

// B13
void scene2::CameraMove() {
    sw::Tween::MoveX(sw::FindObject("Main Camera"), 6.4f, 3).OnComplete(this, [] {
        for (int i = 1; i <= kHandles; ++i) kit::Offer(kit::Name("ArrowHandle", i), kit::Name("handle", i));
    });
}

// B14: each handle runs its own chain; the fourth jar to be full, not the fourth press,
// completes the step.
void scene2::HandleButton(int num) {
    std::string handle = kit::Name("handle", num);
    // Switched off on the press and not offered again, so no jar can count twice towards kHandles.
    sw::SetButtonInteractable(handle, false);
    sw::Tween::Rotate(sw::FindObject(handle), {0, 0, 135}, 1).OnComplete(this, [this, num] {
        sw::ShowSprite(sw::FindObject(kit::Name("PourLayer", num)));
        sw::HideSprite(sw::FindObject(kit::Name("ArrowHandle", num)));
        // Each chain carries its own num, so overlapping fills touch only their own layers; a jar
        // is full 1 + 2 = 3 seconds after its press.
        sw::Tween::Scale(sw::FindObject(kit::Name("BaseLayer", num)), kFull, 2).OnComplete(this, [this, num] {
            sw::PlaySound("ButtonSound5");
            sw::HideSprite(sw::FindObject(kit::Name("PourLayer", num)));
            PourCounter += 1;
            if (PourCounter == kHandles) {
                PourCounter = 0;
                NextCome();
            }
        });
    });
}

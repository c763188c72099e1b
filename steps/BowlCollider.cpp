#include "steps/BowlCollider.h"

#include "core/StepKit.h"
#include "interaction/DragScene2.h"
#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/tween/Tween.h"
#include "steps/scene2.h"

SW_COMPONENT(BowlCollider) {}

void BowlCollider::OnTriggerEnter(sw::Collider& other) {
    sw::SceneObject& bottle = other.object();
    if (object().name() != "BowlCollider" || !bottle.CompareTag(kBottleTag)) return;
    sw::Log(" Collide Bottle is =" + bottle.name());
    if (auto* step = kit::StepController<scene2>("scene2")) {
        step->SoundPlay();
        step->ParticlePlay();
    }
    // Once taken it can neither be picked up nor enter again; its pulse stays paused.
    kit::TakeOver<DragScene2>(bottle, true);
    sw::HideSprite(sw::FindObject("Arrow2"));
    // The zone sits at the top of the scene, so its local position is where it stands.
    sw::Vec3 p = object().localPosition();
    bottle.setLocalPosition(p);
    sw::Tween::Move(&bottle, {p.x - 2.25f, p.y + 1, p.z}, 1).Delay(0.2f).OnComplete(this, [this, &bottle] {
        sw::Tween::Rotate(&bottle, {0, 0, -80}, 1).OnComplete(this, [] {
            if (auto* step = kit::StepController<scene2>("scene2")) step->BowlLayerScaleUp();
        });
    });
}

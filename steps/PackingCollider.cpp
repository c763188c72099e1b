#include "steps/PackingCollider.h"

#include "core/GameManager.h"
#include "core/StepKit.h"
#include "interaction/DragScene7.h"
#include "platform/Registry.h"
#include "platform/tween/Tween.h"
#include "steps/scene7.h"

SW_COMPONENT(PackingCollider) {}

void PackingCollider::OnTriggerEnter(sw::Collider& other) {
    sw::SceneObject* bottle = &other.object();
    GameManager& gm = GameManager::Instance();
    if (object().name() != "PackingCollider" || gm.Counter < 1 ||
        bottle->name() != kit::Name("Bottle", gm.Counter))
        return;
    sw::Log(" Collide with Packing Box the  Bottle is =" + bottle->name());
    scene7* step = scene7::InstanceScene7;
    if (!step || gm.Counter > int(step->BottlesInside.size())) return;
    sw::SceneObject* slot = step->BottlesInside[std::size_t(gm.Counter - 1)];
    kit::TakeOver<DragScene7>(*bottle, false);
    // Back to the order it had on the belt, its lid just above it.
    sw::SetSortingOrder(bottle, gm.DragSortOrder);
    sw::SetSortingOrder(bottle->GetChild(0), gm.DragSortOrder + 1);
    kit::HideAlpha(sw::FindObject("Arrow1"));
    kit::HideAlpha(sw::FindObject("Arrow2"));
    sw::Vec3 p = object().localPosition();
    bottle->setLocalPosition({p.x, p.y + 1.5f, p.z});
    // The slot's local place is the flight's world target: the slots sit under an
    // untransformed parent, so both are the same point.
    sw::Tween::Move(bottle, slot->localPosition(), 1).Delay(0.2f).OnComplete(this, [bottle] {
        bottle->setLocalScale({0.3f, 0.3f, 0.3f});
        if (auto* s = kit::StepController<scene7>("scene7")) {
            s->SoundPlay();
            s->ParticlePlay();
            s->BottlesIn();
        }
    });
}

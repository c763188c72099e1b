/*
 * Reacts to a tagged item entering the trigger by counting it, taking it from the drag code and
 * sending it along the belt, with the step's sound and particles as feedback.
 */
#include "steps/BeltCollider.h"

#include "core/GameManager.h"
#include "core/StepKit.h"
#include "interaction/DragScene1.h"
#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/tween/Tween.h"
#include "steps/scene1.h"

SW_COMPONENT(BeltCollider) {}

void BeltCollider::OnTriggerEnter(sw::Collider& other) {
    sw::SceneObject& item = other.object();
    if (object().name() != "BeltCollider" || !item.CompareTag(kItemTag)) return;
    sw::Log(" Collide Item is =" + item.name());
    GameManager::Instance().PickCounter += 1;
    // Once taken, the item can neither be picked up nor enter again.
    kit::TakeOver<DragScene1>(item, true);
    sw::HideSprite(sw::FindObject("Arrow"));
    item.setLocalPosition({0, -2.15f, 0});
    // The snap above comes first because this move reads its start from the object when the delay
    // ends.
    sw::Tween::Move(&item, {8, -2.15f, 0}, 2.5f).Delay(0.2f);
    if (auto* step = kit::StepController<scene1>("scene1")) {
        step->SoundPlay();
        step->ParticlePlay();
    }
    sw::PlayParticles("TaskP1");
}

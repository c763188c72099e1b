#include "steps/BeltCollider.h"

#include "core/GameManager.h"
#include "interaction/DragScene1.h"
#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/components/BoxCollider.h"
#include "platform/tween/Tween.h"
#include "steps/scene1.h"

SW_COMPONENT(BeltCollider) {}

void BeltCollider::OnTriggerEnter(sw::Collider& other) {
    sw::SceneObject& item = other.object();
    if (object().name() != "BeltCollider" || !item.CompareTag(kItemTag)) return;
    sw::Log(" Collide Item is =" + item.name());
    GameManager::Instance().PickCounter += 1;
    // Once taken, the item can neither be picked up nor enter again.
    item.setTag("Untagged");
    if (auto* box = item.GetComponent<sw::BoxCollider>()) box->setEnabled(false);
    // The carry ends here, with the finger possibly still down: no release follows.
    item.RemoveComponent<DragScene1>();
    sw::HideSprite(sw::FindObject("Arrow"));
    item.setLocalPosition({0, -2.15f, 0});
    sw::Tween::Move(&item, {8, -2.15f, 0}, 2.5f).Delay(0.2f);
    if (sw::SceneObject* controller = sw::FindObject("scene1")) {
        if (auto* step = controller->GetComponent<scene1>()) {
            step->SoundPlay();
            step->ParticlePlay();
        } else {
            sw::Engine::Get().ContentError("scene " + sw::Engine::Get().sceneName() +
                                           ": \"scene1\" has no scene1 controller");
        }
    }
    sw::PlayParticles("TaskP1");
}

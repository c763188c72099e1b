/*
 * Takes the box from the drag code, stands it at a marker and shrinks it to nothing, after which
 * the step closes the door. The marker is looked up before anything changes, so a content error
 * leaves the box with the player.
 */
#include "steps/BusCollider.h"

#include "core/StepKit.h"
#include "interaction/DragScene7.h"
#include "platform/Registry.h"
#include "platform/tween/Tween.h"
#include "steps/scene7.h"

SW_COMPONENT(BusCollider) {}

void BusCollider::OnTriggerEnter(sw::Collider& other) {
    sw::SceneObject* box = &other.object();
    if (object().name() != "BusCollider" || box->name() != "PackBox") return;
    // Children count from 0, so index 4 is the one the error text calls child 5.
    sw::SceneObject* point = object().parent() ? object().parent()->GetChild(kBoxPointChild) : nullptr;
    if (!point) {
        sw::Engine::Get().ContentError("scene " + sw::Engine::Get().sceneName() +
                                       ": the parent of \"BusCollider\" has no child 5 to place the box at");
        return;
    }
    sw::Log(" Collide with Bus the  Box is =" + box->name());
    if (auto* s = kit::StepController<scene7>("scene7")) {
        s->SoundPlay();
        s->ParticlePlay();
    }
    kit::TakeOver<DragScene7>(*box, false);
    kit::HideAlpha(sw::FindObject("Arrow3"));
    kit::HideAlpha(sw::FindObject("Arrow2"));
    // The point is kept in the bus's own frame; the bus stands at x = 2 while it waits.
    sw::Vec3 r = point->localPosition();
    // A marker at x = -0.5 in the bus puts the box at x = 1.5.
    box->setLocalPosition({r.x + 2, r.y, r.z});
    sw::Tween::Scale(box, {0, 0, 0}, 1.5f).OnComplete(this, [] {
        // Looked up again rather than kept through the 1.5 s of shrinking.
        if (auto* s = kit::StepController<scene7>("scene7")) s->DoorClose();
    });
}

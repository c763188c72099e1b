#include "steps/MachineInlet.h"

#include "core/GameManager.h"
#include "core/StepKit.h"
#include "interaction/DragScene3.h"
#include "platform/Api.h"
#include "platform/components/Collider.h"
#include "platform/tween/Tween.h"
#include "steps/scene3.h"

void MachineInlet::Take(sw::SceneObject& zone, sw::Collider& other, const std::string& zoneName,
                        const std::string& zoneArrow) {
    sw::SceneObject& bottle = other.object();
    if (zone.name() != zoneName || bottle.name() != kit::Name("Bottle", GameManager::Instance().ColorSelect))
        return;
    sw::Log(" Collide with Machine Bottle is =" + bottle.name());
    scene3* step = kit::StepController<scene3>("scene3");
    if (!step) return;
    step->SoundPlay();
    step->ParticlePlay();
    // The carry ends here: the finger may still be down, and no release follows.
    kit::TakeOver<DragScene3>(bottle, false);
    sw::HideSprite(sw::FindObject("Arrow2"));
    sw::HideSprite(sw::FindObject(zoneArrow));
    // The zone's local place, used as a world place for the slide.
    sw::Vec3 p = zone.localPosition();
    bottle.setLocalPosition(p);
    sw::SceneObject* b = &bottle;
    sw::Tween::Move(b, {p.x + kSlide, p.y, p.z}, 1).Delay(0.2f).OnComplete(step, [step, b] {
        sw::Tween::Rotate(b, {0, 0, kTilt}, 1).OnComplete(step, [step] { step->ColorAddition1(); });
    });
}

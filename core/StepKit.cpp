/*
 * Switches named scene objects on and off for the step controllers: sprites, buttons, the
 * conveyor, sounds and particles. Objects are looked up by name on each call and no state is kept
 * here, so a call acts on the current scene. Component lookups go through Need, which reports a
 * missing component and returns null; callers then just skip it.
 */
#include "core/StepKit.h"

#include "platform/components/AudioSource.h"
#include "platform/components/ParticleSystem.h"
#include "platform/components/SpriteAnimation.h"
#include "platform/tween/HashTween.h"

namespace kit {

std::string Name(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

void ShowAlpha(sw::SceneObject* o) {
    sw::SetSpriteAlpha(o, 1);
}
void HideAlpha(sw::SceneObject* o) {
    sw::SetSpriteAlpha(o, 0);
}

void Offer(std::string_view arrow, std::string_view button) {
    sw::ShowSprite(sw::FindObject(arrow));
    sw::SetButtonInteractable(button, true);
}

void Withdraw(std::string_view arrow, std::string_view button) {
    sw::HideSprite(sw::FindObject(arrow));
    sw::SetButtonInteractable(button, false);
}

namespace {
sw::SpriteAnimation* Belt() {
    return Need<sw::SpriteAnimation>("Belt", "sprite animation");
}
}  // namespace

void ConveyorPlay(const std::vector<sw::SceneObject*>& wheels) {
    // A missing belt animation does not stop the wheels from resuming, and null entries in the
    // list are skipped.
    if (auto* anim = Belt()) anim->Play();
    for (auto* w : wheels)
        if (w) sw::HashTween::Resume(w);
}

void ConveyorStop(const std::vector<sw::SceneObject*>& wheels) {
    if (auto* anim = Belt()) anim->Stop();
    for (auto* w : wheels)
        if (w) sw::HashTween::Pause(w);
}

// Only disables the collider; TakeOver calls this first, then removes the drag component.
void TakeOverCollider(sw::SceneObject& item, bool untag) {
    if (untag) item.setTag("Untagged");
    if (auto* box = item.GetComponent<sw::BoxCollider>()) box->setEnabled(false);
}

void StopSound(std::string_view name) {
    if (auto* a = Need<sw::AudioSource>(name, "audio source")) a->Stop();
}

void StopParticles(std::string_view name) {
    if (auto* p = Need<sw::ParticleSystem>(name, "particle system")) p->Stop();
}

}  // namespace kit

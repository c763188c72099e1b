#pragma once
// Small pieces the step controllers and their drop zones repeat. Each one does exactly what
// a step table row says, so a controller can read row for row like its table.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Api.h"
#include "platform/components/BoxCollider.h"

namespace kit {

// "Gol" + 3 is "Gol3".
std::string Name(std::string_view prefix, int n);

// Alpha-only show and hide: red, green and blue stay as they are.
void ShowAlpha(sw::SceneObject* o);
void HideAlpha(sw::SceneObject* o);

// A task offered: its arrow shown and its button switched on; withdrawn: both back.
void Offer(std::string_view arrow, std::string_view button);
void Withdraw(std::string_view arrow, std::string_view button);

// The conveyor of steps 4-7: the "Belt" sprite animation and the hash tweens of the wheels
// (their spin comes from the content) run and stand together. An empty list is fine.
void ConveyorPlay(const std::vector<sw::SceneObject*>& wheels);
void ConveyorStop(const std::vector<sw::SceneObject*>& wheels);

// The component `C` of the object found by name; an object without one is a content error
// naming scene, object and `what`. A missing object is already reported by the lookup.
template <class C>
C* Need(std::string_view name, const char* what) {
    sw::SceneObject* o = sw::FindObject(name);
    C* c = o ? o->GetComponent<C>() : nullptr;
    if (o && !c)
        sw::Engine::Get().ContentError("scene " + sw::Engine::Get().sceneName() + ": \"" + std::string(name) +
                                       "\" has no " + what);
    return c;
}

// The controller of the current step, found on the object named like the scene. A missing
// one is a content error naming scene and object.
template <class Step>
Step* StepController(std::string_view objectName) {
    sw::SceneObject* o = sw::FindObject(objectName);
    Step* step = o ? o->GetComponent<Step>() : nullptr;
    if (!step && o) {
        sw::Engine::Get().ContentError("scene " + sw::Engine::Get().sceneName() + ": \"" +
                                       std::string(objectName) + "\" has no " + std::string(objectName) +
                                       " controller");
    }
    return step;
}

// A drop zone takes a carried item over: the carry ends here, with the finger possibly
// still down, so no release handling follows. Untagging (steps 1 and 2) keeps it from
// entering again.
void TakeOverCollider(sw::SceneObject& item, bool untag);
template <class Drag>
void TakeOver(sw::SceneObject& item, bool untag) {
    TakeOverCollider(item, untag);
    item.RemoveComponent<Drag>();
}

// The other half of PlaySound and PlayParticles: the sound, or the emission, of the object
// found by name stops (living particles fade out).
void StopSound(std::string_view name);
void StopParticles(std::string_view name);

}  // namespace kit

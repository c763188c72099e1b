/*
 * Free functions that game code calls instead of reaching into the engine: each looks up an object
 * or one of its components and changes it, or passes the call on to the current engine. Helpers
 * that take a name resolve it through FindObject first, and those that take an object accept null.
 * Colour helpers share ColorOf, which picks one renderer per object, so showing, hiding, tinting
 * and fading act on the same field. Random draws share the engine's generator.
 */
#include "platform/Api.h"

#include <fmt/format.h>

#include "platform/PrefStore.h"
#include "platform/components/AudioSource.h"
#include "platform/components/Button.h"
#include "platform/components/ClippedSprite.h"
#include "platform/components/Collider.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/ParticleSystem.h"
#include "platform/components/RawImage.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextLabel.h"
#include "platform/components/ToolkitSprite.h"
#include "platform/components/UIImage.h"

namespace sw {

SceneObject* FindObject(std::string_view name) {
    Engine& e = Engine::Get();
    SceneObject* o = e.FindObject(name);
    // Outside strict mode a missing name gives null without a report, so callers have to check the
    // result.
    if (!o && e.config().strict)
        e.ContentError(fmt::format("scene {}: no active object named \"{}\"", e.sceneName(), name));
    return o;
}

void SetButtonInteractable(SceneObject* b, bool on) {
    if (!b) return;
    // Either half may be missing and is then skipped. An object with only a collider is still
    // switched, yet IsButtonInteractable reports false for it because that needs both.
    if (auto* c = b->GetComponent<Collider>()) c->setEnabled(on);
    if (auto* btn = b->GetComponent<Button>()) btn->setEnabled(on);
}

void SetButtonInteractable(std::string_view name, bool on) {
    SetButtonInteractable(FindObject(name), on);
}

bool IsButtonInteractable(const SceneObject* b) {
    if (!b) return false;
    auto* c = b->GetComponent<Collider>();
    auto* btn = b->GetComponent<Button>();
    return c && btn && c->enabled() && btn->enabled();
}

void PlaySound(std::string_view name) {
    SceneObject* o = FindObject(name);
    // Stays quiet here because FindObject has already reported the missing name in strict mode. A
    // found object without an audio source is reported in either mode.
    if (!o) return;
    auto* a = o->GetComponent<AudioSource>();
    if (!a) {
        Engine::Get().ContentError(
            fmt::format("scene {}: \"{}\" has no audio source", Engine::Get().sceneName(), name));
        return;
    }
    a->Play();
}

void PlayParticles(std::string_view name) {
    SceneObject* o = FindObject(name);
    if (!o) return;
    auto* p = o->GetComponent<ParticleSystem>();
    if (!p) {
        Engine::Get().ContentError(
            fmt::format("scene {}: \"{}\" has no particle system", Engine::Get().sceneName(), name));
        return;
    }
    p->Play();
}

// The first colour-bearing renderer of an object: what show, hide and alpha act on.
static Color* ColorOf(const SceneObject* o) {
    if (!o) return nullptr;
    // The order decides when an object carries several renderers: with a SpriteRenderer and a
    // TextLabel, only the SpriteRenderer's colour is read or written.
    if (auto* s = o->GetComponent<SpriteRenderer>()) return &s->color;
    if (auto* s = o->GetComponent<ToolkitSprite>()) return &s->color;
    if (auto* s = o->GetComponent<ClippedSprite>()) return &s->color;
    if (auto* s = o->GetComponent<UIImage>()) return &s->color;
    if (auto* s = o->GetComponent<TextLabel>()) return &s->color;
    if (auto* s = o->GetComponent<MeshRenderer>()) return &s->color;
    return nullptr;
}

void SetSpriteColor(SceneObject* o, Color c) {
    if (Color* p = ColorOf(o)) *p = c;
}
void ShowSprite(SceneObject* o) {
    SetSpriteColor(o, Color::Shown());
}
void HideSprite(SceneObject* o) {
    SetSpriteColor(o, Color::Hidden());
}
// Changes only the alpha and keeps the tint, whereas ShowSprite and HideSprite overwrite the whole
// colour.
void SetSpriteAlpha(SceneObject* o, float a) {
    if (Color* p = ColorOf(o)) p->a = a;
}
Color GetSpriteColor(const SceneObject* o) {
    Color* p = ColorOf(o);
    // An object without a colour-bearing renderer, or a null one, reads the same as a hidden
    // sprite.
    return p ? *p : Color::Hidden();
}

void SetSortingOrder(SceneObject* o, int order) {
    if (!o) return;
    // Stops at the first renderer found, in this order; others on the same object keep their
    // sorting order.
    if (auto* s = o->GetComponent<SpriteRenderer>())
        s->sortingOrder = order;
    else if (auto* t = o->GetComponent<ToolkitSprite>())
        t->sortingOrder = order;
    else if (auto* c = o->GetComponent<ClippedSprite>())
        c->sortingOrder = order;
    else if (auto* u = o->GetComponent<UIImage>())
        u->sortingOrder = order;
    else if (auto* m = o->GetComponent<MeshRenderer>())
        m->sortingOrder = order;
}

int GetSortingOrder(const SceneObject* o) {
    if (!o) return 0;
    if (auto* s = o->GetComponent<SpriteRenderer>()) return s->sortingOrder;
    if (auto* t = o->GetComponent<ToolkitSprite>()) return t->sortingOrder;
    if (auto* c = o->GetComponent<ClippedSprite>()) return c->sortingOrder;
    if (auto* u = o->GetComponent<UIImage>()) return u->sortingOrder;
    if (auto* m = o->GetComponent<MeshRenderer>()) return m->sortingOrder;
    if (auto* l = o->GetComponent<TextLabel>()) return l->sortingOrder;
    if (auto* r = o->GetComponent<RawImage>()) return r->sortingOrder;
    return 0;
}

void Log(const std::string& text) {
    Engine::Get().Log(text);
}

int RandomRange(int min, int maxExclusive) {
    // An empty or reversed range returns min without drawing, so the generator doesn't advance;
    // the distribution below also requires its lower bound not to exceed its upper.
    if (maxExclusive <= min) return min;
    // The distribution includes both ends, hence the minus one: (0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(Engine::Get().rng());
}

float RandomRange(float min, float max) {
    if (max <= min) return min;
    // Closed range: draw on [min, max] including both ends.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    // A float holds every integer up to 2^24 exactly, so the draw converts without rounding. For
    // the range 2 to 4, a draw of 2^23 gives 0.5 and so 3; a draw of 2^24 gives 4.
    return min + (max - min) * (float(d(Engine::Get().rng())) / float(1u << 24));
}

void LoadScene(const std::string& name) {
    Engine::Get().LoadScene(name);
}
void LoadScene(int buildIndex) {
    Engine::Get().LoadScene(buildIndex);
}
void DontDestroyOnLoad(SceneObject* o) {
    Engine::Get().DontDestroyOnLoad(o);
}
void Destroy(SceneObject* o) {
    Engine::Get().Destroy(o);
}
SceneObject* Instantiate(const std::string& name, SceneObject* parent) {
    return Engine::Get().CreateObject(name, parent);
}
Camera& MainCamera() {
    return Engine::Get().camera();
}

}  // namespace sw

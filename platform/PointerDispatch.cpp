#include "platform/PointerDispatch.h"

#include "platform/Api.h"
#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/TriggerContacts.h"
#include "platform/components/Collider.h"

namespace sw {

// The hooks reach enabled components of the object that have had their OnEnable.
bool PointerDispatch::Hears(const Component* c) {
    return !c->destroyed_ && c->enabled_ && c->enableRaised_;
}

void PointerDispatch::ReadFrame(Backend& backend, bool& quitEvent) {
    InputState raw = input_;
    raw.pressed = raw.released = raw.backReleased = false;
    backend.PollEvents(raw, quitEvent);
    if (override_) {
        bool was = input_.held;
        raw.pointer = injectedPointer_;
        raw.held = injectedHeld_;
        raw.pressed = injectedHeld_ && !was;
        if (raw.pressed) raw.pressPoint = injectedPointer_;
        raw.released = !injectedHeld_ && was;
        raw.backReleased = injectedBack_;
        injectedBack_ = false;
    }
    input_ = raw;
}

Collider* PointerDispatch::Pick(Vec2 screen) const {
    // The bars beside or above the letterboxed view show nothing, so they press nothing:
    // objects waiting just off the view must not be reachable there.
    float vx, vy, vw, vh;
    camera_.viewport(vx, vy, vw, vh);
    if (screen.x < vx || screen.x > vx + vw || screen.y < vy || screen.y > vy + vh) return nullptr;
    Ray ray = camera_.ScreenPointToRay(screen);
    Collider* best = nullptr;
    int bestOrder = 0;
    float bestDist = 0;
    for (auto* c : contacts_.colliders()) {
        if (c->destroyed() || !c->enabled() || c->object().destroyed() || !c->object().activeInHierarchy())
            continue;
        if (c->isTrigger) continue;
        RaycastHit hit;
        if (!c->Raycast(ray, hit)) continue;
        int order = GetSortingOrder(&c->object());
        if (!best || order > bestOrder || (order == bestOrder && hit.distance < bestDist)) {
            best = c;
            bestOrder = order;
            bestDist = hit.distance;
        }
    }
    return best;
}

bool PointerDispatch::Raycast(const Ray& ray, RaycastHit& out) const {
    bool any = false;
    for (auto* c : contacts_.colliders()) {
        if (c->destroyed() || !c->enabled() || c->object().destroyed() || !c->object().activeInHierarchy())
            continue;
        RaycastHit hit;
        if (c->Raycast(ray, hit) && (!any || hit.distance < out.distance)) {
            out = hit;
            any = true;
        }
    }
    return any;
}

void PointerDispatch::Dispatch() {
    if (input_.pressed) {
        // Where the finger went down, not where a quick flick took it by the frame's end; the
        // press hooks read the pointer there too (a carried item keeps its grip).
        Collider* c = Pick(input_.pressPoint);
        pressed_ = c ? &c->object() : nullptr;
        if (pressed_) {
            Vec2 now = input_.pointer;
            input_.pointer = input_.pressPoint;
            // A press hook may destroy the pressed object (pressed_ clears): test it first.
            for (std::size_t i = 0; pressed_ && i < pressed_->components().size(); ++i) {
                Component* comp = pressed_->components()[i].get();
                if (Hears(comp)) comp->OnPointerDown();
            }
            input_.pointer = now;
        }
    }
    if (pressed_ && input_.held && !input_.pressed) {
        for (std::size_t i = 0; pressed_ && i < pressed_->components().size(); ++i) {
            Component* comp = pressed_->components()[i].get();
            if (Hears(comp)) comp->OnPointerDrag();
        }
    }
    if (input_.released && pressed_) {
        SceneObject* o = pressed_;
        pressed_ = nullptr;
        // A button clicks when the release lands on it again.
        Collider* under = Pick(input_.pointer);
        bool onIt = under && &under->object() == o;
        for (std::size_t i = 0; i < o->components().size(); ++i) {
            Component* comp = o->components()[i].get();
            if (Hears(comp)) comp->OnPointerRelease(onIt);
            if (o->destroyed() || quit_) break;
        }
    }
    if (input_.released) pressed_ = nullptr;
}

void PointerDispatch::CancelPress() {
    // Nothing may run on the old scene: no release, no click.
    if (pressed_)
        for (auto& c : pressed_->components()) c->OnPointerCancel();
    pressed_ = nullptr;
}

}  // namespace sw

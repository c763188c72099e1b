/*
 * Turns the engine's objects into what a person could see and use at this moment. Look rebuilds
 * the lists in two passes: arrows and drop zones first, then buttons and items, which are judged
 * against those arrows. The other queries read the lists of the latest Look, and pointers into
 * them hold only until the next one. Distances and directions are taken in the x-y plane, with z
 * set to 0 or ignored. Component types are classified through a small cache, since the questions
 * are asked of so many objects.
 */
#include "app/PlayerSight.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <typeinfo>

#include "app/Looks.h"
#include "app/TapPriority.h"
#include "platform/Api.h"
#include "platform/components/Button.h"
#include "platform/components/ClippedSprite.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/RawImage.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextLabel.h"
#include "platform/components/ToolkitSprite.h"
#include "platform/components/UIImage.h"

namespace {

// The kinds of component the sight asks about. The player looks at every object each frame,
// so what a component type is gets worked out once per type, not by a cast per question.
enum Kind : unsigned {
    // One bit each, so that the kinds of all components of an object can be merged into one mask
    // and tested together.
    kSpriteRenderer = 1u << 0,
    kToolkitSprite = 1u << 1,
    kClippedSprite = 1u << 2,
    kUIImage = 1u << 3,
    kRawImage = 1u << 4,
    kTextLabel = 1u << 5,
    kMeshRenderer = 1u << 6,
    kButton = 1u << 7,
    kCollider = 1u << 8,
};

// The cast also accepts classes derived from T, so one component may carry several bits.
template <class T>
unsigned KindIf(const sw::Component& c, Kind k) {
    return dynamic_cast<const T*>(&c) ? unsigned(k) : 0u;
}

unsigned KindsOf(const sw::Component& c) {
    // A small direct-mapped table by type: a miss (a new type, or two types on one slot)
    // only costs the casts again.
    struct Slot {
        const std::type_info* type = nullptr;
        unsigned kinds = 0;
    };
    static Slot table[256];  // the main thread's
    const std::type_info* type = &typeid(c);
    // The low four address bits are dropped as they tell little apart: an address ending in 0x1230
    // gives slot 0x23. The full pointer is compared before the slot is used, so a clash cannot
    // return another type's kinds.
    Slot& slot = table[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 255];
    if (slot.type == type) return slot.kinds;
    slot.kinds = KindIf<sw::SpriteRenderer>(c, kSpriteRenderer) |
                 KindIf<sw::ToolkitSprite>(c, kToolkitSprite) | KindIf<sw::ClippedSprite>(c, kClippedSprite) |
                 KindIf<sw::UIImage>(c, kUIImage) | KindIf<sw::RawImage>(c, kRawImage) |
                 KindIf<sw::TextLabel>(c, kTextLabel) | KindIf<sw::MeshRenderer>(c, kMeshRenderer) |
                 KindIf<sw::Button>(c, kButton) | KindIf<sw::Collider>(c, kCollider);
    slot.type = type;
    return slot.kinds;
}

// The object's first live component of type T (as GetComponent<T>), T being of kind k.
template <class T>
T* First(const sw::SceneObject& o, Kind k) {
    // The static_cast relies on `k` being T's own bit; a mismatched pair would yield a pointer of
    // the wrong type. Disabled components are returned too, so callers check that themselves.
    for (auto& c : o.components())
        if (!c->destroyed() && (KindsOf(*c) & k)) return static_cast<T*>(c.get());
    return nullptr;
}

template <class R>
bool ShowsColour(const sw::SceneObject& o, Kind k) {
    auto* r = First<R>(o, k);
    // Looks at the first live component of the kind alone; if that one is disabled or nearly
    // transparent, a second one does not count.
    return r && r->enabled() && r->color.a > 0.01f;
}

bool DrawnHere(const sw::SceneObject& o) {
    // The cheap questions first: most objects draw nothing themselves.
    unsigned kinds = 0;
    for (auto& c : o.components())
        if (!c->destroyed()) kinds |= KindsOf(*c);
    constexpr unsigned kDrawing =
        kSpriteRenderer | kToolkitSprite | kClippedSprite | kUIImage | kRawImage | kTextLabel | kMeshRenderer;
    if (!(kinds & kDrawing)) return false;
    if (!(ShowsColour<sw::SpriteRenderer>(o, kSpriteRenderer) ||
          ShowsColour<sw::ToolkitSprite>(o, kToolkitSprite) ||
          ShowsColour<sw::ClippedSprite>(o, kClippedSprite) || ShowsColour<sw::UIImage>(o, kUIImage) ||
          ShowsColour<sw::RawImage>(o, kRawImage) || ShowsColour<sw::TextLabel>(o, kTextLabel) ||
          ShowsColour<sw::MeshRenderer>(o, kMeshRenderer)))
        return false;
    // Something squeezed almost flat in either direction counts as hidden. The absolute value
    // keeps mirrored objects: a scale of -1 is drawn, 0.03 is not.
    sw::Vec3 s = o.lossyScale();
    return !(std::fabs(s.x) < 0.05f || std::fabs(s.y) < 0.05f);
}

// Looks at the object and up to three levels of children, so a parent without a picture of its own
// counts as drawn through them. An inactive object hides its whole branch.
bool DrawnBelow(const sw::SceneObject& o, int depth) {
    if (!o.activeSelf()) return false;
    if (DrawnHere(o)) return true;
    if (depth >= 3) return false;
    for (int i = 0; i < o.childCount(); ++i)
        if (DrawnBelow(*o.GetChild(i), depth + 1)) return true;
    return false;
}

// Calls f for every live collider of the object, in order, until f returns true.
template <class F>
void EachCollider(const sw::SceneObject& o, F&& f) {
    for (auto& c : o.components())
        if (!c->destroyed() && (KindsOf(*c) & kCollider) && f(static_cast<sw::Collider*>(c.get()))) return;
}

sw::Collider* SolidCollider(const sw::SceneObject& o) {
    sw::Collider* solid = nullptr;
    EachCollider(o, [&](sw::Collider* c) {
        if (c->enabled() && !c->isTrigger) solid = c;
        return solid != nullptr;
    });
    return solid;
}

// Without a direction word the arrow points down. The flip is applied before the rotation, as both
// act on the picture: "left" with `flipX` points right, and a quarter turn counter-clockwise then
// makes it point up.
sw::Vec3 ArrowDirection(const sw::SceneObject& o) {
    auto words = Looks::Words(o);
    sw::Vec3 d{0, -1, 0};
    if (words.count("left"))
        d = {-1, 0, 0};
    else if (words.count("right"))
        d = {1, 0, 0};
    else if (words.count("up"))
        d = {0, 1, 0};
    if (auto* s = o.GetComponent<sw::SpriteRenderer>(); s && s->flipX) d.x = -d.x;
    d = o.rotation() * d;
    d.z = 0;
    return d.normalized();
}

bool Contains2D(const sw::Bounds& b, sw::Vec3 p) {
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y;
}

}  // namespace

bool PlayerSight::Drawn(const sw::SceneObject& o) {
    if (o.destroyed() || !o.activeInHierarchy()) return false;
    return DrawnBelow(o, 0);
}

// Goes by the component's type name: any live, enabled one whose name begins with "Drag" will do.
bool PlayerSight::Draggable(const sw::SceneObject& o) {
    for (auto& c : o.components())
        if (!c->destroyed() && c->enabled() && c->typeName().rfind("Drag", 0) == 0) return true;
    return false;
}

sw::Vec2 PlayerSight::ToScreen(sw::Vec3 world) const {
    sw::Vec3 s = engine_.camera().WorldToScreenPoint(world);
    return {s.x, s.y};
}

sw::Vec3 PlayerSight::ToWorld(sw::Vec2 screen) const {
    sw::Vec3 w = engine_.camera().ScreenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y, 0};
}

bool PlayerSight::OnScreen(sw::Vec3 world) const {
    // The margin keeps points at the very edge out: in a viewport from x 0, 1280 wide, 4 to 1276
    // counts as on screen.
    float x, y, w, h;
    engine_.camera().viewport(x, y, w, h);
    sw::Vec2 s = ToScreen(world);
    const float margin = 4;
    return s.x >= x + margin && s.x <= x + w - margin && s.y >= y + margin && s.y <= y + h - margin;
}

// The collider picked at that point must belong to this very object; one on a child or on
// something in front means it cannot be pressed here.
bool PlayerSight::Reachable(const sw::SceneObject& o, sw::Vec2 screen) const {
    sw::Collider* hit = engine_.PickCollider(screen);
    return hit && &hit->object() == &o;
}

// The accepted area widens with distance: 1 unit ahead the target may be 1.15 off the line, 4
// units ahead 1.9. Anything behind the arrow is refused. `direction` must have length 1 for
// `along` to be a distance.
bool PlayerSight::PointsAt(const Arrow& a, sw::Vec3 target, float reach) const {
    sw::Vec3 v = target - a.at;
    v.z = 0;
    float along = sw::Dot(v, a.direction);
    if (along <= 0 || along > reach) return false;
    float lateral = (v - a.direction * along).length();
    return lateral <= 0.9f + along * 0.25f;
}

void PlayerSight::Look() {
    buttons_.clear();
    items_.clear();
    zones_.clear();
    arrows_.clear();
    waiting_.clear();
    notReady_.clear();
    pointedAt_.clear();
    auto all = engine_.AllObjects();
    // A rewarded video that still counts down: closing it now would give up the reward.
    bool rewardComing = false;
    for (auto* o : all) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        if (auto* t = First<sw::TextLabel>(*o, kTextLabel); t && t->color.a > 0 && OnScreen(o->position())) {
            std::set<std::string> words;
            Looks::Split(t->text, words);
            if (words.count("reward") && words.count("in")) rewardComing = true;
        }
        if (o->name().rfind("Arrow", 0) == 0 && Drawn(*o) && OnScreen(o->position()))
            arrows_.push_back({o, {o->position().x, o->position().y, 0}, ArrowDirection(*o)});
        // A draggable object's own triggers are not offered as zones, or an item could be its own
        // nearest target. Returning false goes on to the next collider, so an object with two
        // triggers gives two zones.
        if (!Draggable(*o))
            EachCollider(*o, [&](sw::Collider* c) {
                if (c->isTrigger && c->enabled()) {
                    sw::Bounds b = c->worldBounds();
                    if (OnScreen(Centre(b))) zones_.push_back({o, b});
                }
                return false;
            });
    }
    // A second pass is needed because an arrow or a reward text may come later in the list than
    // the button it affects.
    for (auto* o : all) {
        if (o->destroyed() || !o->activeInHierarchy() || !Drawn(*o)) continue;
        if (!arrows_.empty() && o->name().rfind("Arrow", 0) != 0 && OnScreen(o->position()))
            for (auto& a : arrows_)
                if (PointsAt(a, o->position(), 4)) {
                    pointedAt_.push_back(o);
                    break;
                }
        sw::Collider* col = SolidCollider(*o);
        // The solid collider's centre is preferred because that is where a press will be picked;
        // the object's position may lie elsewhere.
        sw::Vec3 centre = col ? Centre(col->worldBounds()) : o->position();
        sw::Vec2 screen = ToScreen(centre);
        if (First<sw::Button>(*o, kButton)) {
            if (!OnScreen(centre)) continue;  // nobody sees it yet
            std::string why;
            const auto words = Looks::Words(*o);
            int priority = TapPriority::Of(words);
            if (!sw::IsButtonInteractable(o))
                why = "not interactable";
            else if (!Reachable(*o, screen))
                why = "covered";
            else if (priority <= 0)
                why = "left alone";
            else if (rewardComing && words.count("close"))
                why = "reward still counting down";
            if (!why.empty()) {
                // Eager buttons held up by something that may pass go on this list, and the player
                // waits a while for them. The name and reason are also kept for Describe.
                if (priority >= TapPriority::kEager && why != "left alone") notReady_.push_back(o);
                waiting_.push_back(o->name() + " (" + why + ")");
                continue;
            }
            for (auto& a : arrows_)
                if (PointsAt(a, centre, 4)) {
                    priority += TapPriority::kPointedAt;
                    // Stopping at the first match gives the bonus once, however many arrows point
                    // here.
                    break;
                }
            buttons_.push_back({o, screen, priority});
        } else if (Draggable(*o) && col && OnScreen(centre) && Reachable(*o, screen)) {
            bool pointed = false;
            for (auto& a : arrows_) pointed = pointed || PointsAt(a, centre, 3);
            items_.push_back({o, screen, pointed});
        }
    }
}

// Walks along each arrow in steps of 0.1, up to 6 units, and returns the first zone it enters.
// Arrows are tried in list order, so the first one that finds a zone wins, even if another is
// closer to its own. `tip` is the first step inside: for an arrow at x 0 pointing right and a zone
// starting at 2.05, about 2.1.
const PlayerSight::Zone* PlayerSight::ZonePointedAt(sw::Vec3* tip) const {
    for (auto& a : arrows_) {
        for (float along = 0; along <= 6.0f; along += 0.1f) {
            sw::Vec3 p = a.at + a.direction * along;
            for (auto& z : zones_)
                if (Contains2D(z.bounds, p)) {
                    if (tip) *tip = p;
                    return &z;
                }
        }
    }
    return nullptr;
}

// Words the lists of the latest Look for the player's stuck message. The buttons named are those
// Look turned down, each with its reason.
std::string PlayerSight::Describe() const {
    auto list = [](const std::vector<std::string>& v) {
        std::string s;
        for (auto& x : v) s += (s.empty() ? "" : ", ") + x;
        return s.empty() ? std::string("none") : s;
    };
    std::vector<std::string> zones, arrows;
    for (auto& z : zones_) zones.push_back(z.object->name());
    for (auto& a : arrows_) arrows.push_back(a.object->name());
    return "waiting for a button to tap or an item to drag; buttons seen: " + list(waiting_) +
           "; draggable items: " + std::to_string(items_.size()) + "; drop zones: " + list(zones) +
           "; arrows: " + list(arrows);
}

#include "app/PlayerSight.h"

#include <cmath>
#include <set>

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

template <class R>
bool ShowsColour(const sw::SceneObject& o) {
    auto* r = o.GetComponent<R>();
    return r && r->enabled() && r->color.a > 0.01f;
}

bool DrawnHere(const sw::SceneObject& o) {
    sw::Vec3 s = o.lossyScale();
    if (std::fabs(s.x) < 0.05f || std::fabs(s.y) < 0.05f) return false;
    return ShowsColour<sw::SpriteRenderer>(o) || ShowsColour<sw::ToolkitSprite>(o) ||
           ShowsColour<sw::ClippedSprite>(o) || ShowsColour<sw::UIImage>(o) || ShowsColour<sw::RawImage>(o) ||
           ShowsColour<sw::TextLabel>(o) || ShowsColour<sw::MeshRenderer>(o);
}

bool DrawnBelow(const sw::SceneObject& o, int depth) {
    if (!o.activeSelf()) return false;
    if (DrawnHere(o)) return true;
    if (depth >= 3) return false;
    for (int i = 0; i < o.childCount(); ++i)
        if (DrawnBelow(*o.GetChild(i), depth + 1)) return true;
    return false;
}

sw::Collider* SolidCollider(const sw::SceneObject& o) {
    for (auto* c : o.GetComponents<sw::Collider>())
        if (c->enabled() && !c->isTrigger) return c;
    return nullptr;
}

sw::Vec3 ArrowDirection(const sw::SceneObject& o) {
    auto words = Looks::Words(o);
    sw::Vec3 d{0, -1, 0};
    if (words.count("left")) d = {-1, 0, 0};
    else if (words.count("right")) d = {1, 0, 0};
    else if (words.count("up")) d = {0, 1, 0};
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
    float x, y, w, h;
    engine_.camera().viewport(x, y, w, h);
    sw::Vec2 s = ToScreen(world);
    const float margin = 4;
    return s.x >= x + margin && s.x <= x + w - margin && s.y >= y + margin && s.y <= y + h - margin;
}

bool PlayerSight::Reachable(const sw::SceneObject& o, sw::Vec2 screen) const {
    sw::Collider* hit = engine_.PickCollider(screen);
    return hit && &hit->object() == &o;
}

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
        if (auto* t = o->GetComponent<sw::TextLabel>(); t && t->color.a > 0 && OnScreen(o->position())) {
            std::set<std::string> words;
            Looks::Split(t->text, words);
            if (words.count("reward") && words.count("in")) rewardComing = true;
        }
        if (o->name().rfind("Arrow", 0) == 0 && Drawn(*o) && OnScreen(o->position()))
            arrows_.push_back({o, {o->position().x, o->position().y, 0}, ArrowDirection(*o)});
        if (!Draggable(*o))
            for (auto* c : o->GetComponents<sw::Collider>())
                if (c->isTrigger && c->enabled()) {
                    sw::Bounds b = c->worldBounds();
                    if (OnScreen(Centre(b))) zones_.push_back({o, b});
                }
    }
    for (auto* o : all) {
        if (o->destroyed() || !o->activeInHierarchy() || !Drawn(*o)) continue;
        if (!arrows_.empty() && o->name().rfind("Arrow", 0) != 0 && OnScreen(o->position()))
            for (auto& a : arrows_)
                if (PointsAt(a, o->position(), 4)) {
                    pointedAt_.push_back(o);
                    break;
                }
        sw::Collider* col = SolidCollider(*o);
        sw::Vec3 centre = col ? Centre(col->worldBounds()) : o->position();
        sw::Vec2 screen = ToScreen(centre);
        if (o->GetComponent<sw::Button>()) {
            std::string why;
            int priority = TapPriority::Of(Looks::Words(*o));
            if (!OnScreen(centre)) continue;  // nobody sees it yet
            if (!sw::IsButtonInteractable(o)) why = "not interactable";
            else if (!Reachable(*o, screen)) why = "covered";
            else if (priority <= 0) why = "left alone";
            else if (rewardComing && Looks::Words(*o).count("close")) why = "reward still counting down";
            if (!why.empty()) {
                if (priority >= TapPriority::kEager && why != "left alone") notReady_.push_back(o);
                waiting_.push_back(o->name() + " (" + why + ")");
                continue;
            }
            for (auto& a : arrows_)
                if (PointsAt(a, centre, 4)) {
                    priority += TapPriority::kPointedAt;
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

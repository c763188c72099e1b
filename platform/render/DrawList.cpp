/*
 * Gathers everything paintable in the scene into one flat list and sorts it back to front. Build
 * walks the engine's objects, drops components that would leave no mark, and records for the rest
 * a kind, a raw component pointer and the sort keys. Items refer to components without owning
 * them, so a list is good only while those components live and must be built again after the scene
 * changes.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <typeinfo>

#include "platform/Engine.h"
#include "platform/components/ClippedSprite.h"
#include "platform/components/MeshFilter.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/ParticleSystem.h"
#include "platform/components/RawImage.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextLabel.h"
#include "platform/components/ToolkitSprite.h"
#include "platform/components/UIImage.h"

namespace sw {

namespace {

// A fully transparent colour draws nothing (hidden sprites).
bool Visible(const Color& c) {
    return c.a > 0.0f;
}

}  // namespace

void DrawList::Build(const Engine& engine) {
    items_.clear();
    engine.ForEachObject([this](SceneObject* o) {
        if (!o->activeInHierarchy()) return;
        const auto& comps = o->components();
        float depth = 0;  // computed on first use: a world position walks the parents
        bool haveDepth = false;
        for (std::size_t k = 0; k < comps.size(); ++k) {
            const Component* c = comps[k].get();
            if (c->destroyed() || !c->enabled()) continue;
            // The exact dynamic type is compared, so a class derived from one of these matches no
            // branch and is skipped. A new drawable type needs its own branch here, which must set
            // kind or continue.
            const std::type_info& t = typeid(*c);
            DrawKind kind;
            int order = 0;
            if (t == typeid(SpriteRenderer)) {
                auto* s = static_cast<const SpriteRenderer*>(c);
                if (!Visible(s->color) || s->sprite.empty()) continue;
                kind = DrawKind::Sprite, order = s->sortingOrder;
            } else if (t == typeid(ToolkitSprite)) {
                auto* s = static_cast<const ToolkitSprite*>(c);
                if (!Visible(s->color) || s->sprite.empty()) continue;
                kind = DrawKind::Toolkit, order = s->sortingOrder;
            } else if (t == typeid(ClippedSprite)) {
                auto* s = static_cast<const ClippedSprite*>(c);
                // An empty or inverted clip rectangle leaves no area to show, so the item is
                // dropped before sorting.
                if (!Visible(s->color) || s->sprite.empty() || s->clipRect.width <= 0 ||
                    s->clipRect.height <= 0)
                    continue;
                kind = DrawKind::Clipped, order = s->sortingOrder;
            } else if (t == typeid(UIImage)) {
                auto* s = static_cast<const UIImage*>(c);
                if (!Visible(s->color) || s->sprite.empty() || s->fillAmount() <= 0) continue;
                kind = DrawKind::Image, order = s->sortingOrder;
            } else if (t == typeid(RawImage)) {
                auto* s = static_cast<const RawImage*>(c);
                if (!Visible(s->color) || !s->picture() || !s->picture()->valid()) continue;
                kind = DrawKind::RawImage, order = s->sortingOrder;
            } else if (t == typeid(TextLabel)) {
                auto* s = static_cast<const TextLabel*>(c);
                if (!Visible(s->color) || s->text.empty()) continue;
                kind = DrawKind::Text, order = s->sortingOrder;
            } else if (t == typeid(MeshRenderer)) {
                auto* s = static_cast<const MeshRenderer*>(c);
                // The triangles come from a MeshFilter on the same object; without one, or with an
                // empty triangle list, there is nothing to draw.
                auto* f = o->GetComponent<MeshFilter>();
                if (!Visible(s->color) || !f || f->mesh.triangles.empty()) continue;
                kind = DrawKind::Mesh, order = s->sortingOrder;
            } else if (t == typeid(ParticleSystem)) {
                auto* s = static_cast<const ParticleSystem*>(c);
                // No colour test here: only an empty particle list rules a system out.
                if (s->particles.empty()) continue;
                kind = DrawKind::Particles, order = s->sortingOrder;
            } else {
                continue;
            }
            // Reached only by components that passed their checks; later ones on the same object
            // reuse the value.
            if (!haveDepth) depth = o->position().z, haveDepth = true;
            // The slot k counts skipped components too, so it is the index into the object's
            // component list.
            items_.push_back({kind, c, order, depth, o->index, int(k)});
        }
    });
    // The key is unique (object and component slot), so the order is the same whatever order
    // the objects were visited in, and no sort buffer is needed.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        // For example, (order 0, depth 2), (order 1, depth 9) and (order 0, depth 5) sort to
        // depths 5, 2, 9: order outranks depth.
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.object != b.object) return a.object < b.object;
        return a.slot < b.slot;
    });
}

}  // namespace sw

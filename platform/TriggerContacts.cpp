/*
 * Finds overlapping colliders by testing each live trigger against the others, and calls
 * OnTriggerEnter only for pairs that the previous run did not have. Run builds the new pair list,
 * sorts it, looks each pair up in the old list, raises the entries and then swaps the two lists.
 */
#include "platform/TriggerContacts.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/components/Collider.h"

namespace sw {

TriggerContacts::TriggerContacts(const bool& quit) : quit_(quit) {
    overlaps_.reserve(256);
    overlapsNext_.reserve(256);
}

void TriggerContacts::Run() {
    overlapsNext_.clear();
    std::size_t n = colliders_.size();
    // Drop colliders that are gone for good.
    std::size_t keep = 0;
    // Compacts in place and keeps the order. Two triggers are stored lower index first, so a
    // reordering could turn a known pair (a, b) into (b, a), which would look new.
    for (std::size_t i = 0; i < n; ++i)
        if (!colliders_[i]->destroyed()) colliders_[keep++] = colliders_[i];
    colliders_.resize(keep);
    n = keep;
    auto live = [](Collider* c) { return c->enabled() && c->isActiveAndEnabled(); };
    for (std::size_t i = 0; i < n; ++i) {
        Collider* t = colliders_[i];
        if (!t->isTrigger || !live(t)) continue;
        Bounds tb = t->worldBounds();
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            Collider* o = colliders_[j];
            // Triggers at 2 and 5 are recorded when i is 2 and skipped when i is 5.
            if (o->isTrigger && j < i) continue;  // trigger pairs once
            if (&o->object() == &t->object() || !live(o)) continue;
            if (tb.Overlaps(o->worldBounds())) overlapsNext_.emplace_back(t, o);
        }
    }
    // The binary search below needs sorted lists, and this one is the list searched on the next
    // run.
    std::sort(overlapsNext_.begin(), overlapsNext_.end());
    // New pairs raise entries on both objects, zone first.
    for (auto& p : overlapsNext_) {
        if (std::binary_search(overlaps_.begin(), overlaps_.end(), p)) continue;
        auto raise = [](Collider* self, Collider* other) {
            SceneObject& so = self->object();
            // Indexed, with the size read again each time, because a handler may add components
            // and an iterator would not survive the vector growing.
            for (std::size_t k = 0; k < so.components().size(); ++k) {
                Component* c = so.components()[k].get();
                if (c->destroyed() || !c->enabled() || !so.activeInHierarchy()) continue;
                // An earlier handler may have destroyed either collider.
                if (self->destroyed() || other->destroyed()) return;
                c->OnTriggerEnter(*other);
            }
        };
        raise(p.first, p.second);
        if (!p.first->destroyed() && !p.second->destroyed()) raise(p.second, p.first);
        if (quit_) break;
    }
    overlaps_.swap(overlapsNext_);
}

void TriggerContacts::OnSceneUnload() {
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(),
                                    [](Collider* c) { return c->destroyed() || c->object().destroyed(); }),
                     colliders_.end());
    overlaps_.clear();
}

}  // namespace sw

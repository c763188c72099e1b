/*
 * Owns the live objects in two lists, one for the scene and one for kept objects, while the name
 * index and the start, update and particle lists hold plain pointers into them. Flags on each
 * component carry it from Awake through OnEnable and Start to Update, and keep a hook from being
 * raised twice. Destroying runs the ending hooks and sets flags at once but leaves the memory in
 * place, so loops and stored pointers stay valid. The memory goes in FreeScene, which therefore
 * has to follow EndScene, or in FreeAll.
 */
#include "platform/SceneGraph.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/components/ParticleSystem.h"

namespace sw {

SceneGraph::SceneGraph(Engine& engine) : engine_(engine) {
    updatables_.reserve(1024);
}

// ---------------------------------------------------------------- objects and lookup

SceneObject* SceneGraph::CreateObject(const std::string& name, SceneObject* parent) {
    auto o = std::make_unique<SceneObject>(name);
    SceneObject* raw = o.get();
    // The number is not handed out again and stays with the object when it moves between the
    // lists; AllObjects sorts by it to restore creation order.
    raw->index = nextIndex_++;
    objects_.push_back(std::move(o));
    Index(raw);
    if (parent) raw->SetParent(parent, false);
    return raw;
}

void SceneGraph::Index(SceneObject* o) {
    byName_[o->name()].push_back(o);
}

// Searches under the object's present name, so it works only while that is the name it was indexed
// under; a rename has to go through OnRenamed.
void SceneGraph::Unindex(SceneObject* o) {
    auto it = byName_.find(o->name());
    if (it == byName_.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), o), v.end());
    if (v.empty()) byName_.erase(it);
}

// Runs after the object has taken its new name, since Index reads the name from the object; only
// oldName still leads to the old entry. The object joins the end of the new name's list, so
// lookups prefer those already there.
void SceneGraph::OnRenamed(SceneObject* o, const std::string& oldName) {
    auto it = byName_.find(oldName);
    if (it != byName_.end()) {
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), o), v.end());
        if (v.empty()) byName_.erase(it);
    }
    Index(o);
}

// With several objects of one name, the one indexed first wins among those that are active;
// destroyed ones are passed over.
SceneObject* SceneGraph::FindObject(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return nullptr;
    for (auto* o : it->second)
        if (!o->destroyed() && o->activeInHierarchy()) return o;
    return nullptr;
}

SceneObject* SceneGraph::FindObjectIncludingInactive(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return nullptr;
    for (auto* o : it->second)
        if (!o->destroyed()) return o;
    return nullptr;
}

std::vector<SceneObject*> SceneGraph::AllObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size() + persistent_.size());
    for (auto& o : persistent_)
        if (!o->destroyed()) out.push_back(o.get());
    for (auto& o : objects_)
        if (!o->destroyed()) out.push_back(o.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->index < b->index; });
    return out;
}

Component* SceneGraph::FindComponentOfType(const std::type_info& ti, bool includeInactive) const {
    for (auto* o : AllObjects()) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (auto* c = detail::FindComponentOf(o, ti)) return c;
    }
    return nullptr;
}

// Matches the exact dynamic type: asking for a base class does not find components of classes
// derived from it.
std::vector<Component*> SceneGraph::FindComponentsOfType(const std::type_info& ti,
                                                         bool includeInactive) const {
    std::vector<Component*> out;
    for (auto* o : AllObjects()) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (!c->destroyed() && typeid(*c) == ti) out.push_back(c.get());
    }
    return out;
}

void SceneGraph::DontDestroyOnLoad(SceneObject* obj) {
    if (!obj || obj->destroyed()) return;
    // The mark sits on the root, so keeping a child keeps the whole tree above and around it.
    SceneObject* root = obj;
    while (root->parent()) root = root->parent();
    if (root->persistentRoot_) return;
    root->persistentRoot_ = true;
    // Move the root and its whole subtree to the persistent list.
    std::vector<SceneObject*> subtree{root};
    // The vector grows while the loop runs, which walks the tree level by level; an iterator would
    // be invalidated by the push_back.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto* ch : subtree[i]->children_) subtree.push_back(ch);
    for (auto* s : subtree) {
        // Only ownership moves, so plain pointers to the object stay good. A descendant that is
        // already in the persistent list is not found here and is left alone.
        auto it = std::find_if(objects_.begin(), objects_.end(), [s](auto& p) { return p.get() == s; });
        if (it != objects_.end()) {
            persistent_.push_back(std::move(*it));
            objects_.erase(it);
        }
    }
}

// ---------------------------------------------------------------- component hooks

void SceneGraph::Destroy(SceneObject* obj) {
    if (!obj || obj->destroyed()) return;
    engine_.pointer_.Forget(obj);
    DestroyRecursive(obj);
    // Unlinking comes last, so the hooks still see the parent. Only the top object is unlinked;
    // its descendants stay attached to it until they are freed.
    if (obj->parent()) obj->parent()->RemoveChild(obj);
}

void SceneGraph::DestroyRecursive(SceneObject* o) {
    // Ends re-entry: a hook that destroys its own object again, or a list that reaches a child
    // after its parent, stops here.
    if (o->destroyed_) return;
    // By index: the hooks below may add children and components as they go.
    for (std::size_t i = 0; i < o->children_.size(); ++i) DestroyRecursive(o->children_[i]);
    // Has to be read before the component hooks run, as they could change the state that decides
    // whether OnDisable is due.
    bool wasActive = o->activeInHierarchy();
    o->destroyed_ = true;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        // The flag is cleared before the call, so a hook that leads back here cannot raise
        // OnDisable a second time.
        if (wasActive && c->enableRaised_) {
            c->enableRaised_ = false;
            c->OnDisable();
        }
        // OnDestroy pairs with Awake: a component whose object was not active before ends without
        // either hook.
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
    }
    engine_.pointer_.Forget(o);
    Unindex(o);
}

// Ends a single component while its object lives on. The component stays in the object's list,
// marked, and the loops skip it by that mark.
void SceneGraph::RaiseDestroy(Component* c) {
    if (c->destroyed_) return;
    if (c->enableRaised_) {
        c->enableRaised_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
}

// Listing happens even for a component that cannot wake yet; RunStarts and RunUpdates check its
// flags. With wake false only the listing is done, and Awaken raises the hooks later.
void SceneGraph::OnComponentAttached(Component* c, bool wake) {
    if (c->type_ && c->type_->hasUpdate) updatables_.push_back(c);
    toStart_.push_back(c);
    SceneObject& o = c->object();
    if (wake && !o.destroyed() && o.activeInHierarchy() && !c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed or disabled the component, switched the object off, or already
        // caused OnEnable, so each condition is tested anew.
        if (!c->destroyed_ && c->enabled_ && !c->enableRaised_ && o.activeInHierarchy()) {
            c->enableRaised_ = true;
            c->OnEnable();
        }
    }
}

// Two passes, so the object's components have had Awake before the first OnEnable raised here, and
// that hook can rely on its siblings. Components that are already awake or enabled are skipped,
// which makes a repeated call harmless to them.
void SceneGraph::Awaken(SceneObject* o) {
    if (o->destroyed() || !o->activeInHierarchy()) return;
    // Components may add components while waking: iterate by index.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_ || c->awoken_) continue;
        c->awoken_ = true;
        c->Awake();
        if (o->destroyed()) return;
    }
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_ || !c->enabled_ || c->enableRaised_) continue;
        // An earlier OnEnable in this loop may have switched the object off; the rest then wait
        // until it is activated again.
        if (!o->activeInHierarchy()) return;
        c->enableRaised_ = true;
        c->OnEnable();
        if (o->destroyed()) return;
    }
}

void SceneGraph::OnActivationChanged(SceneObject* o, bool active) {
    // Collects the affected objects before a hook can change the tree. A child that is itself
    // switched off is left out with its subtree, since its effective state does not change: with A
    // turned off above B (on) and C (off), only A and B get OnDisable.
    std::vector<SceneObject*> subtree{o};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto* ch : subtree[i]->children_)
            if (ch->activeSelf()) subtree.push_back(ch);
    for (auto* s : subtree) {
        if (s->destroyed()) continue;
        if (active) {
            Awaken(s);
        } else {
            for (std::size_t i = 0; i < s->components_.size(); ++i) {
                Component* c = s->components_[i].get();
                if (!c->destroyed_ && c->enableRaised_) {
                    c->enableRaised_ = false;
                    c->OnDisable();
                }
            }
        }
    }
}

// ---------------------------------------------------------------- frame phases

void SceneGraph::RunStarts() {
    if (toStart_.empty()) return;
    // Both lists keep their capacity: components waiting on inactive objects cost no allocation.
    std::vector<Component*>& batch = startBatch_;
    // The swap empties toStart_ before any Start runs, so components attached by a Start hook land
    // there for the next call and do not disturb the batch being walked.
    batch.clear();
    batch.swap(toStart_);
    for (auto* c : batch) {
        if (c->destroyed_ || c->object().destroyed()) continue;
        if (c->started_) continue;
        if (!c->awoken_ || !c->enabled_ || !c->object().activeInHierarchy()) {
            toStart_.push_back(c);  // starts when it first becomes active
            continue;
        }
        c->started_ = true;
        c->Start();
        if (engine_.quitRequested()) return;
    }
}

void SceneGraph::RunUpdates() {
    // The count is fixed here, so a component attached during an Update gets its own first Update
    // in a later call. Access is by index because that attaching may reallocate the vector.
    std::size_t n = updatables_.size();
    std::size_t keep = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updatables_[i];
        // Components live apart in memory: ask for the ones a few steps ahead early.
        if (i + 4 < n) __builtin_prefetch(updatables_[i + 4]);
        if (c->destroyed_) continue;
        // Compacts in place: keep is at most i, so a write cannot overtake the reading. With A, a
        // destroyed B and C, A goes to slot 0, C to slot 1, and the list shrinks to 2.
        updatables_[keep++] = c;
        if (c->started_ && c->enabled_ && c->enableRaised_) c->Update();
        if (engine_.quitRequested()) {
            // keep the rest of the list intact
            for (std::size_t j = i + 1; j < updatables_.size(); ++j) updatables_[keep++] = updatables_[j];
            updatables_.resize(keep);
            return;
        }
    }
    // Components added during the loop sit after n.
    for (std::size_t j = n; j < updatables_.size(); ++j) updatables_[keep++] = updatables_[j];
    updatables_.resize(keep);
}

// ---------------------------------------------------------------- scene ends

void SceneGraph::EndScene() {
    // Objects taken off a kept parent belong to the scene again.
    for (auto& o : persistent_)
        if (!o->destroyed() && !o->persistent()) objects_.push_back(std::move(o));
    // Moving a unique_ptr out leaves null behind, and these holes must go before the later loops
    // dereference the entries.
    persistent_.erase(std::remove(persistent_.begin(), persistent_.end(), nullptr), persistent_.end());
    // Objects parented under a kept object after it was marked stay with it.
    for (auto& o : objects_)
        if (o && !o->destroyed() && o->persistent()) persistent_.push_back(std::move(o));
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    // Hooks first, for every scene object (persistent ones stay); by index, so objects the
    // hooks make go with the scene too.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        // Children were ended along with their parent, so meeting them later in the list does
        // nothing.
        if (!o->parent() || !o->parent()->persistent()) DestroyRecursive(o);
    }
}

void SceneGraph::FreeScene() {
    // Reads the component and its object, so the three pointer lists must be filtered before any
    // owner below is erased.
    auto dead = [](Component* c) { return c->destroyed() || c->object().destroyed(); };
    updatables_.erase(std::remove_if(updatables_.begin(), updatables_.end(), dead), updatables_.end());
    toStart_.erase(std::remove_if(toStart_.begin(), toStart_.end(), dead), toStart_.end());
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [&](ParticleSystem* p) { return dead(p); }),
        particles_.end());
    // Persistent objects destroyed during the scene go too, and removed components of kept ones.
    persistent_.erase(
        std::remove_if(persistent_.begin(), persistent_.end(), [](auto& o) { return o->destroyed(); }),
        persistent_.end());
    for (auto& o : persistent_) {
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed(); }), cs.end());
        auto& ch = o->children_;
        // Has to come before objects_ is cleared: it reads the flag of children that may be owned
        // by that list.
        ch.erase(std::remove_if(ch.begin(), ch.end(), [](auto* c) { return c->destroyed(); }), ch.end());
    }
    objects_.clear();
    byName_.clear();
    // Kept objects are indexed first, so for a shared name they come ahead of objects the next
    // scene creates.
    for (auto& o : persistent_) Index(o.get());
}

void SceneGraph::EndKept() {
    for (auto it = persistent_.rbegin(); it != persistent_.rend(); ++it) DestroyRecursive(it->get());
}

// Frees without raising hooks and leaves the name index and the component lists as they are, so
// lookups and frame phases must not run afterwards.
void SceneGraph::FreeAll() {
    persistent_.clear();
    objects_.clear();
}

}  // namespace sw

#pragma once
// The live objects (the scene's and the kept ones), their lookup by name, and the hooks of
// their components: creation, enabling, start, update, disabling and destruction.
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/SceneObject.h"

namespace sw {

class Engine;
class Component;
class ParticleSystem;

class SceneGraph {
public:
    explicit SceneGraph(Engine& engine);

    SceneObject* CreateObject(const std::string& name, SceneObject* parent);
    void DontDestroyOnLoad(SceneObject* obj);
    void Destroy(SceneObject* obj);
    // Hooks now (children first), then out of every lookup; freed when the scene unloads.
    void DestroyRecursive(SceneObject* o);
    void RaiseDestroy(Component* c);

    SceneObject* FindObject(std::string_view name) const;
    SceneObject* FindObjectIncludingInactive(std::string_view name) const;
    Component* FindComponentOfType(const std::type_info& ti, bool includeInactive) const;
    std::vector<Component*> FindComponentsOfType(const std::type_info& ti, bool includeInactive) const;
    std::vector<SceneObject*> AllObjects() const;
    template <class F>
    void ForEachObject(F&& f) const {
        for (auto& o : persistent_)
            if (!o->destroyed()) f(o.get());
        for (auto& o : objects_)
            if (!o->destroyed()) f(o.get());
    }

    void OnComponentAttached(Component* c, bool wake);
    void OnActivationChanged(SceneObject* o, bool active);
    void OnRenamed(SceneObject* o, const std::string& oldName);
    // Awake, then OnEnable, of the object's components (it is active).
    void Awaken(SceneObject* o);
    void RegisterParticles(ParticleSystem* p) { particles_.push_back(p); }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

    // The frame's start and update phases.
    void RunStarts();
    void RunUpdates();

    // A scene load, in two halves around the other rooms: first every object that is not
    // kept runs its ending hooks, then what ended is dropped and freed.
    void EndScene();
    void FreeScene();
    // The engine goes (after the scene): the kept objects' hooks, newest first, then all freed.
    void EndKept();
    void FreeAll();

private:
    void Index(SceneObject* o);
    void Unindex(SceneObject* o);

    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> objects_;     // scene objects
    std::vector<std::unique_ptr<SceneObject>> persistent_;  // survive loads
    std::unordered_map<std::string, std::vector<SceneObject*>> byName_;
    std::vector<Component*> updatables_;
    std::vector<Component*> toStart_, startBatch_;
    std::vector<ParticleSystem*> particles_;
    std::size_t nextIndex_ = 0;
};

}  // namespace sw

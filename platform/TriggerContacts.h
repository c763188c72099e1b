#pragma once
// Every collider of the scene, and the trigger contacts between them: an entry is raised on
// both objects once, when their overlap begins.
#include <utility>
#include <vector>

namespace sw {

class Collider;

class TriggerContacts {
public:
    explicit TriggerContacts(const bool& quit);

    void Register(Collider* c) { colliders_.push_back(c); }
    const std::vector<Collider*>& colliders() const { return colliders_; }

    // The frame's physics phase.
    void Run();
    // The scene is going: its colliders and every overlap are forgotten.
    void OnSceneUnload();

private:
    const bool& quit_;
    std::vector<Collider*> colliders_;
    std::vector<std::pair<Collider*, Collider*>> overlaps_, overlapsNext_;
};

}  // namespace sw

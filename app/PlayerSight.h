#pragma once
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/components/Collider.h"

// What a person sees of the current frame: buttons that can be tapped now, items that can
// be picked up, the zones they can be dropped on and the arrows that point at things.
// Only what is drawn (alpha above 0, not shrunk to nothing), on screen and not covered counts.
class PlayerSight {
public:
    struct Button {
        sw::SceneObject* object;
        sw::Vec2 screen;  // where a finger presses it
        int priority;     // TapPriority, plus a bonus when an arrow points at it
    };
    struct Item {
        sw::SceneObject* object;
        sw::Vec2 screen;
        bool pointedAt;
    };
    struct Zone {
        sw::SceneObject* object;
        sw::Bounds bounds;
    };
    struct Arrow {
        sw::SceneObject* object;
        sw::Vec3 at;
        sw::Vec3 direction;  // unit, in the screen plane
    };

    explicit PlayerSight(sw::Engine& engine) : engine_(engine) {}

    // Looks at the frame as it is now.
    void Look();
    const std::vector<Button>& buttons() const { return buttons_; }
    const std::vector<Item>& items() const { return items_; }
    const std::vector<Zone>& zones() const { return zones_; }
    const std::vector<Arrow>& arrows() const { return arrows_; }
    // Buttons that look like the way forward but cannot be tapped yet (dimmed or covered).
    const std::vector<sw::SceneObject*>& notReady() const { return notReady_; }
    // Drawn objects on screen that a shown arrow points at (not the arrows themselves).
    const std::vector<sw::SceneObject*>& pointedAt() const { return pointedAt_; }

    // The zone a shown arrow points at, if any; `tip` is where along the arrow it was found.
    const Zone* ZonePointedAt(sw::Vec3* tip = nullptr) const;
    // What can be seen but not used, for a report when there is nothing to do.
    std::string Describe() const;

    sw::Vec2 ToScreen(sw::Vec3 world) const;
    sw::Vec3 ToWorld(sw::Vec2 screen) const;
    bool OnScreen(sw::Vec3 world) const;
    // Drawn: active, some renderer of it or of a child has alpha above 0, and not scaled to nothing.
    static bool Drawn(const sw::SceneObject& o);
    // Has a drag component (any component whose type name starts with "Drag").
    static bool Draggable(const sw::SceneObject& o);
    static sw::Vec3 Centre(const sw::Bounds& b) { return (b.min + b.max) * 0.5f; }

private:
    bool PointsAt(const Arrow& a, sw::Vec3 target, float reach) const;
    bool Reachable(const sw::SceneObject& o, sw::Vec2 screen) const;

    sw::Engine& engine_;
    std::vector<Button> buttons_;
    std::vector<Item> items_;
    std::vector<Zone> zones_;
    std::vector<Arrow> arrows_;
    std::vector<sw::SceneObject*> notReady_;
    std::vector<sw::SceneObject*> pointedAt_;
    std::vector<std::string> waiting_;  // buttons seen but not usable, with why
};

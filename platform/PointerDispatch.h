#pragma once
// The pointer and the back key: each frame's input from the backend (or injected by tests and
// the built-in player), picking the topmost collider under a point, and handing the press,
// drag and release to the pressed object's components.
#include "platform/Input.h"
#include "platform/Math.h"

namespace sw {

class Backend;
class Camera;
class Collider;
class Component;
class SceneObject;
class TriggerContacts;
struct Ray;
struct RaycastHit;

class PointerDispatch {
public:
    PointerDispatch(const Camera& camera, const TriggerContacts& contacts, const bool& quit)
        : camera_(camera), contacts_(contacts), quit_(quit) {}

    // What game code reads. While an overlay has captured input (a full-screen ad), it sees no
    // pointer activity; presses still reach the topmost collider, the overlay's own.
    InputState& input() { return captured_ ? capturedView_ : input_; }
    const InputState& raw() const { return input_; }
    void setCaptured(bool on) {
        captured_ = on;
        capturedView_ = InputState{};
        capturedView_.pointer = input_.pointer;
        capturedView_.cursorVisible = input_.cursorVisible;
    }
    bool captured() const { return captured_; }
    bool TakeBackKey() {
        bool was = input_.backReleased;
        input_.backReleased = capturedView_.backReleased = false;
        return was;
    }

    void InjectPointer(Vec2 screen, bool held) {
        injectedPointer_ = screen;
        injectedHeld_ = held;
    }
    void InjectBackKey() { injectedBack_ = true; }
    void setOverride(bool on) { override_ = on; }
    bool overridden() const { return override_; }

    // This frame's input: last frame's edges cleared, the backend's events, then what was
    // injected in place of the device.
    void ReadFrame(Backend& backend, bool& quitEvent);
    // The frame's input phase: press, drag, release.
    void Dispatch();

    SceneObject* pressed() const { return pressed_; }
    // The object is gone: it hears nothing more.
    void Forget(const SceneObject* o) {
        if (pressed_ == o) pressed_ = nullptr;
    }
    // The scene is going: the press ends without its release.
    void CancelPress();

    Collider* Pick(Vec2 screen) const;
    bool Raycast(const Ray& ray, RaycastHit& hit) const;

private:
    static bool Hears(const Component* c);

    const Camera& camera_;
    const TriggerContacts& contacts_;
    const bool& quit_;
    InputState input_;
    InputState capturedView_;
    bool captured_ = false;
    bool override_ = false;
    Vec2 injectedPointer_{640, 400};
    bool injectedHeld_ = false, injectedBack_ = false;
    SceneObject* pressed_ = nullptr;
};

}  // namespace sw

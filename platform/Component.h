#pragma once
// Base of every scene component. The engine calls the hooks below; see
// platform/Lifecycle.h for the order within a frame.
#include <string>
#include <string_view>

#include "platform/Routine.h"

namespace sw {

class SceneObject;
class Collider;
struct TypeInfo;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    const TypeInfo* type() const { return type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    // Removed components (and components of destroyed objects) report true at once;
    // the engine skips them and frees them when the scene is unloaded.
    bool destroyed() const { return destroyed_; }

    // --- hooks (use game time from sw::Time, never the wall clock) ---
    // Creation: once, when the object is first active (at load, or when added at run time).
    virtual void Awake() {}
    // Every time the component becomes active and enabled (after Awake the first time).
    virtual void OnEnable() {}
    // Once, before the first Update of this component.
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    // When the component is removed or its object destroyed or unloaded.
    virtual void OnDestroy() {}
    // Pointer on this object's collider: press, every frame while held, release (anywhere).
    virtual void OnPointerDown() {}
    virtual void OnPointerDrag() {}
    virtual void OnPointerUp() {}
    // The release, told whether it ended on this object's collider again (a click); by
    // default the plain OnPointerUp.
    virtual void OnPointerRelease(bool /*endedOnThisObject*/) { OnPointerUp(); }
    // The press ends without a release (its scene is going): nothing may run for it.
    virtual void OnPointerCancel() {}
    // An overlap between this object's collider and another began (either may be the trigger).
    virtual void OnTriggerEnter(Collider& /*other*/) {}

    // --- things that fire later, bound to this component ---
    // Calls one of this component's registered methods by name after `seconds` of game time.
    void InvokeLater(std::string_view method, float seconds);
    void CancelInvokes();
    // Starts a coroutine routine owned by this component; it runs to its first wait at once.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Calls a registered method of this component by name; false if there is none.
    bool Call(std::string_view method);
    bool Call(std::string_view method, int arg);
    bool Call(std::string_view method, const std::string& arg);

private:
    friend class SceneObject;
    friend class SceneGraph;
    friend class PointerDispatch;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableRaised_ = false;  // OnEnable raised and not yet matched by OnDisable
    bool destroyed_ = false;
};

}  // namespace sw

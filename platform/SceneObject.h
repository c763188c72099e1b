#pragma once
// A named object of a scene: tag, active flag, transform and components.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

class Scene;

class SceneObject {
public:
    explicit SceneObject(std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    // Active flag of the object itself, and whether it and all its parents are active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    // Sets the flag without hooks (content loading, before creation hooks run).
    void SetActiveRaw(bool on) { active_ = on; }

    bool destroyed() const { return destroyed_; }
    bool persistent() const;  // this object or its root survives scene loads
    Scene* scene() const { return scene_; }

    // --- transform ---
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p) { localPos_ = p; }
    Quat localRotation() const {
        if (rotStale_) SyncRotation();
        return localRot_;
    }
    void setLocalRotation(Quat q);
    Vec3 localEulerAngles() const { return localEuler_; }
    // The quaternion follows when first read: turning every frame costs no trigonometry.
    void setLocalEulerAngles(Vec3 e) {
        localEuler_ = e;
        rotStale_ = true;
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const { return parent_ ? parent_->TransformPoint(localPos_) : localPos_; }
    void setPosition(Vec3 world) { localPos_ = parent_ ? parent_->InverseTransformPoint(world) : world; }
    Quat rotation() const;
    void setRotation(Quat world);
    // World, each in [0, 360) unless no parent (then as set).
    Vec3 eulerAngles() const { return parent_ ? rotation().euler() : localEuler_; }
    void setEulerAngles(Vec3 world) {
        if (!parent_)
            setLocalEulerAngles(world);
        else
            setRotation(Quat::Euler(world));
    }
    Vec3 lossyScale() const;
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    // Moves along the object's own axes.
    void Translate(Vec3 local) { setPosition(position() + rotation() * local); }
    // Turns about the object's own z (degrees), as a local rotation.
    void RotateLocalZ(float degrees);

    SceneObject* parent() const { return parent_; }
    // Sets or clears (nullptr) the parent; with keepWorld the world placement stays.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    int childCount() const { return int(children_.size()); }
    SceneObject* GetChild(int i) const {
        return i >= 0 && i < childCount() ? children_[std::size_t(i)] : nullptr;
    }
    SceneObject* FindChild(const std::string& name) const;

    // --- components ---
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    // Adds a component at run time; its Awake/OnEnable run at once when the object is active.
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c), typeid(T));
        return raw;
    }
    Component* AddComponent(const std::string& typeName);  // by registered name
    Component* GetComponent(const std::string& typeName) const;
    // Removes a component: OnDisable/OnDestroy run now, memory is freed with the scene.
    void RemoveComponent(Component* c);
    template <class T>
    bool RemoveComponent() {
        if (auto* c = GetComponent<T>()) {
            RemoveComponent(c);
            return true;
        }
        return false;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls a method by name on the first component that registered it (button wiring,
    // hash-tween completions). False if no component has it.
    bool SendMessage(const std::string& method);
    bool SendMessage(const std::string& method, int arg);
    bool SendMessage(const std::string& method, const std::string& arg);

    // Engine-internal: attaches a constructed component (used by AddComponent and the loader).
    Component* Attach(std::unique_ptr<Component> c, const std::type_info& ti, bool runHooks = true);
    std::size_t index = 0;  // creation order within its scene, used as a stable tie-break

private:
    friend class SceneGraph;
    void RemoveChild(SceneObject* c);
    void ActivationChanged(bool nowActive);
    Quat parentRotation() const { return parent_ ? parent_->rotation() : Quat{}; }
    void SyncRotation() const;

    // Flags and transform first, right after `index`: what per-frame motion reads and
    // writes shares the object's first two cache lines.
    bool active_ = true;
    bool destroyed_ = false;
    bool persistentRoot_ = false;
    mutable bool rotStale_ = false;  // localRot_ lags behind localEuler_
    Vec3 localPos_{};
    mutable Quat localRot_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    SceneObject* parent_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    Scene* scene_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace sw

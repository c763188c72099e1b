/*
 * Keeps a node of the scene tree: its transform is stored relative to the parent, and world values
 * are worked out on demand by recursing up the parent chain, so moving a parent needs no update of
 * its children. Rotation is held both as Euler angles and as a quaternion, the latter rebuilt when
 * read after the angles change. Renames, activation changes and component attachment or removal
 * are passed on to the engine if one exists. Children are plain pointers, while components are
 * owned.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Registry.h"

namespace sw {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

void SceneObject::setName(std::string name) {
    std::string old = name_;
    name_ = std::move(name);
    // Told after the change, so the engine sees the new name on the object and gets the old one as
    // an argument.
    if (Engine::Exists() && !destroyed_) Engine::Get().OnRenamed(this, old);
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::SetActive(bool on) {
    if (active_ == on || destroyed_) return;
    // Under an inactive parent only the flag changes: the object was inactive in the hierarchy and
    // remains so, hence no report.
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    active_ = on;
    if (parentActive && Engine::Exists()) Engine::Get().OnActivationChanged(this, on);
}

bool SceneObject::persistent() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    // Only the root's flag counts; one set on a child has no effect while it has a parent.
    return o->persistentRoot_;
}

void SceneObject::setLocalRotation(Quat q) {
    localRot_ = q;
    // Without this, the next localRotation() would rebuild the quaternion from the angles and lose
    // q.
    rotStale_ = false;
    localEuler_ = q.euler();
}

void SceneObject::SyncRotation() const {
    localRot_ = Quat::Euler(localEuler_);
    rotStale_ = false;
}

void SceneObject::RotateLocalZ(float degrees) {
    Vec3 e = localEuler_;
    // The angle is not wrapped: 350 turned by 20 is stored as 370.
    e.z += degrees;
    setLocalEulerAngles(e);
}

Quat SceneObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation() : localRotation();
}

void SceneObject::setRotation(Quat world) {
    // Solves world = parent * local for local, so the inverse has to stand on the left.
    setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world);
}

Vec3 SceneObject::lossyScale() const {
    return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move: with position x 10, scale 2 and no rotation, local x 3
    // becomes 16.
    Vec3 p = localPos_ + localRotation() * Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in reverse order, outermost parent first. An axis with zero scale
    // cannot be undone and gives 0.
    Vec3 q = localRotation().inverse() * (p - localPos_);
    auto safe = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
    return {safe(q.x, localScale_.x), safe(q.y, localScale_.y), safe(q.z, localScale_.z)};
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values must be read before parent_ changes, since they are computed through it.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = activeInHierarchy();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        auto safe = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
        // World scale 6 under a parent of scale 2 becomes local 3.
        localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
    }
    // Joining a persistent root keeps the object; leaving one hands it back to the scene.
    if (Engine::Exists() && !destroyed_) {
        bool nowActive = activeInHierarchy();
        if (nowActive != wasActive) Engine::Get().OnActivationChanged(this, nowActive);
    }
}

void SceneObject::RemoveChild(SceneObject* c) {
    children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (auto* c : children_)
        if (!c->destroyed() && c->name() == name) return c;
    return nullptr;
}

Component* SceneObject::Attach(std::unique_ptr<Component> c, const std::type_info& ti, bool runHooks) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->type_ = Registry::Get().Find(std::type_index(ti));
    components_.push_back(std::move(c));
    if (Engine::Exists()) {
        // Loaded from content (runHooks false): hooks run once the whole scene exists.
        Engine::Get().OnComponentAttached(raw, runHooks);
    }
    return raw;
}

Component* SceneObject::AddComponent(const std::string& typeName) {
    // An unregistered name adds nothing and returns null.
    const TypeInfo* ti = Registry::Get().Find(typeName);
    if (!ti) return nullptr;
    auto c = ti->create();
    Component* raw = c.get();
    return Attach(std::move(c), typeid(*raw));
}

Component* SceneObject::GetComponent(const std::string& typeName) const {
    for (auto& c : components_)
        if (!c->destroyed() && c->typeName() == typeName) return c.get();
    return nullptr;
}

void SceneObject::RemoveComponent(Component* c) {
    if (!c || c->object_ != this || c->destroyed()) return;
    // The entry stays in components_; lookups skip it by its destroyed flag.
    if (Engine::Exists()) Engine::Get().RaiseDestroy(c);
}

bool SceneObject::SendMessage(const std::string& method) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // The first live component with the method ends the search, and its Call result is
        // returned, so false can also come from the call itself.
        if (!c->destroyed() && c->type() && c->type()->findMethod(method)) return c->Call(method);
    }
    return false;
}

bool SceneObject::SendMessage(const std::string& method, int arg) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Matched by name alone; the argument plays no part in choosing the component.
        if (!c->destroyed() && c->type() && c->type()->findMethod(method)) return c->Call(method, arg);
    }
    return false;
}

bool SceneObject::SendMessage(const std::string& method, const std::string& arg) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroyed() && c->type() && c->type()->findMethod(method)) return c->Call(method, arg);
    }
    return false;
}

}  // namespace sw

/*
 * Forwards the public tween calls to the TweenSystem, which holds all the state; a handle carries
 * just a slot and a generation. Starting calls go through StartTween, and the option calls hand
 * the handle back so that they can be chained. Without a system, starts give an empty handle,
 * options do nothing and counts are 0.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenSystem.h"

namespace sw {

namespace {
using Kind = TweenSystem::Kind;
Tween StartTween(SceneObject* obj, Kind kind, Vec3 target, float duration) {
    TweenSystem* s = obj ? TweenSystem::Get() : nullptr;
    return s ? s->Start(obj, kind, target, duration) : Tween{};
}
}  // namespace

Tween Tween::Move(SceneObject* obj, Vec3 target, float duration) {
    return StartTween(obj, Kind::Move, target, duration);
}
Tween Tween::MoveX(SceneObject* obj, float x, float duration) {
    // The zeros are fillers: for the single-axis kinds the system writes just the named axis.
    return StartTween(obj, Kind::MoveX, {x, 0, 0}, duration);
}
Tween Tween::MoveY(SceneObject* obj, float y, float duration) {
    return StartTween(obj, Kind::MoveY, {0, y, 0}, duration);
}
Tween Tween::LocalMoveX(SceneObject* obj, float x, float duration) {
    return StartTween(obj, Kind::LocalMoveX, {x, 0, 0}, duration);
}
Tween Tween::LocalMoveY(SceneObject* obj, float y, float duration) {
    return StartTween(obj, Kind::LocalMoveY, {0, y, 0}, duration);
}
Tween Tween::Rotate(SceneObject* obj, Vec3 euler, float duration) {
    return StartTween(obj, Kind::Rotate, euler, duration);
}
Tween Tween::LocalRotate(SceneObject* obj, Vec3 euler, float duration) {
    return StartTween(obj, Kind::LocalRotate, euler, duration);
}
Tween Tween::Scale(SceneObject* obj, Vec3 scale, float duration) {
    return StartTween(obj, Kind::Scale, scale, duration);
}

Tween Tween::PunchPosition(SceneObject* obj, Vec3 punch, float duration, int vibrato, float elasticity) {
    Tween t = StartTween(obj, Kind::Punch, punch, duration);
    // Generation 0 means that nothing started, for example because the object was destroyed.
    // Otherwise the swing count goes into the shape's a and the elasticity, held to 0 to 1, into
    // b.
    if (t.gen_)
        TweenSystem::Current()->SetShape(t, float(vibrato),
                                         elasticity < 0   ? 0
                                         : elasticity > 1 ? 1
                                                          : elasticity);
    return t;
}

Tween Tween::Jump(SceneObject* obj, Vec3 endPos, float power, int numJumps, float duration) {
    Tween t = StartTween(obj, Kind::Jump, endPos, duration);
    // Here the shape's a is the hop height and b the number of hops, the reverse of the punch,
    // where the count comes first.
    if (t.gen_) TweenSystem::Current()->SetShape(t, power, float(numJumps));
    return t;
}

int Tween::KillAll(SceneObject* obj) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->KillAll(obj) : 0;
}

int Tween::ActiveCount() {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->active() : 0;
}

Tween Tween::Delay(float seconds) const {
    if (TweenSystem* s = TweenSystem::Current()) s->SetDelay(*this, seconds);
    return *this;
}

Tween Tween::Ease(sw::Ease ease) const {
    if (TweenSystem* s = TweenSystem::Current()) s->SetEase(*this, ease);
    return *this;
}

Tween Tween::OnComplete(Component* owner, std::function<void()> fn) const {
    // A second call replaces the earlier callback, as each tween holds one.
    if (TweenSystem* s = TweenSystem::Current()) s->SetCallback(*this, owner, std::move(fn));
    return *this;
}

void Tween::Kill() const {
    if (TweenSystem* s = TweenSystem::Current()) s->Kill(*this);
}

bool Tween::IsActive() const {
    TweenSystem* s = TweenSystem::Current();
    return s && s->IsActive(*this);
}

}  // namespace sw

/*
 * Forwards tween calls on scene objects to HashTweenSystem. The starting calls share StartRequest
 * and obtain the system through Get; the others use Current and do nothing, or report 0 or false,
 * when it returns null.
 */
#include "platform/tween/HashTween.h"

#include "platform/tween/HashTweenSystem.h"

namespace sw {

namespace {
// The object is tested first, so a null one never reaches Get. False means no object, no system,
// or a request that Start refused.
bool StartRequest(SceneObject* obj, HashTweenSystem::Request r) {
    HashTweenSystem* s = obj ? HashTweenSystem::Get() : nullptr;
    return s && s->Start(obj, std::move(r));
}
}  // namespace

bool HashTween::MoveTo(SceneObject* obj, const MoveToArgs& args) {
    return StartRequest(obj, args);
}
bool HashTween::RotateTo(SceneObject* obj, const RotateToArgs& args) {
    return StartRequest(obj, args);
}
bool HashTween::ScaleTo(SceneObject* obj, const ScaleToArgs& args) {
    return StartRequest(obj, args);
}
bool HashTween::ShakePosition(SceneObject* obj, const ShakeArgs& args) {
    return StartRequest(obj, args);
}

bool HashTween::DialTurn(SceneObject* dial) {
    // Linear easing keeps the turn at a constant rate, -800 of z per unit of time, once the delay
    // has passed.
    return RotateTo(dial, {.z = -1600.0f, .time = 2, .delay = 0.1f, .easeType = Ease::Linear});
}

void HashTween::Pause(SceneObject* obj) {
    if (auto* s = HashTweenSystem::Current()) s->Pause(obj);
}
void HashTween::Resume(SceneObject* obj) {
    if (auto* s = HashTweenSystem::Current()) s->Resume(obj);
}
void HashTween::Stop(SceneObject* obj) {
    if (auto* s = HashTweenSystem::Current()) s->Stop(obj);
}
int HashTween::Count(const SceneObject* obj) {
    auto* s = HashTweenSystem::Current();
    return s ? s->Count(obj) : 0;
}
bool HashTween::IsPaused(const SceneObject* obj) {
    auto* s = HashTweenSystem::Current();
    return s && s->IsPaused(obj);
}

}  // namespace sw

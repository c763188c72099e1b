#include "platform/tween/HashTween.h"

namespace sw {
bool HashTween::MoveTo(SceneObject*, const MoveToArgs&) { return false; }
bool HashTween::RotateTo(SceneObject*, const RotateToArgs&) { return false; }
bool HashTween::ScaleTo(SceneObject*, const ScaleToArgs&) { return false; }
bool HashTween::ShakePosition(SceneObject*, const ShakeArgs&) { return false; }
bool HashTween::DialTurn(SceneObject*) { return false; }
void HashTween::Pause(SceneObject*) {}
void HashTween::Resume(SceneObject*) {}
void HashTween::Stop(SceneObject*) {}
int HashTween::Count(const SceneObject*) { return 0; }
bool HashTween::IsPaused(const SceneObject*) { return false; }
}  // namespace sw

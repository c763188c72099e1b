#include "platform/tween/Tween.h"

namespace sw {
Tween Tween::Move(SceneObject*, Vec3, float) { return {}; }
Tween Tween::MoveX(SceneObject*, float, float) { return {}; }
Tween Tween::MoveY(SceneObject*, float, float) { return {}; }
Tween Tween::LocalMoveX(SceneObject*, float, float) { return {}; }
Tween Tween::LocalMoveY(SceneObject*, float, float) { return {}; }
Tween Tween::Rotate(SceneObject*, Vec3, float) { return {}; }
Tween Tween::LocalRotate(SceneObject*, Vec3, float) { return {}; }
Tween Tween::Scale(SceneObject*, Vec3, float) { return {}; }
Tween Tween::PunchPosition(SceneObject*, Vec3, float, int, float) { return {}; }
Tween Tween::Jump(SceneObject*, Vec3, float, int, float) { return {}; }
int Tween::KillAll(SceneObject*) { return 0; }
int Tween::ActiveCount() { return 0; }
Tween Tween::Delay(float) const { return *this; }
Tween Tween::Ease(sw::Ease) const { return *this; }
Tween Tween::OnComplete(Component*, std::function<void()>) const { return *this; }
void Tween::Kill() const {}
bool Tween::IsActive() const { return false; }
}  // namespace sw

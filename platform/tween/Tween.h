#pragma once
// The primary tween facility: animates one transform property of an object from its
// current value to a target. A started tween returns a handle for chaining options:
//
//   Tween::Move(man, {4.6f, -0.7f, 0}, 1).OnComplete(this, [this] { TextIn(); });
//   Tween::Jump(btn, {5.4f, -2.45f, 0}, 2, 3, 2).Delay(1);
//   Tween::Rotate(bottle, {0, 0, 0}, 0.5f).Delay(0.5f).Ease(Ease::OutElastic);
//
// Tweens run in the systems phase on game time; a tween started during a frame begins
// advancing on the next one. The start value is read when the delay has passed. Default
// ease: out-quadratic. A tween whose object is destroyed ends silently; scene loads end
// every tween whose object is not kept.
#include <cstdint>
#include <functional>

#include "platform/Math.h"
#include "platform/tween/Ease.h"

namespace sw {

class Component;
class SceneObject;

class Tween {
public:
    Tween() = default;  // an empty handle: every option is ignored

    // --- starting (a null object gives an empty handle) ---
    static Tween Move(SceneObject* obj, Vec3 target, float duration);  // world position
    static Tween MoveX(SceneObject* obj, float x, float duration);     // world x only
    static Tween MoveY(SceneObject* obj, float y, float duration);     // world y only
    static Tween LocalMoveX(SceneObject* obj, float x, float duration);
    static Tween LocalMoveY(SceneObject* obj, float y, float duration);
    // Euler angles in degrees, each axis the shortest way (350 -> 10 turns +20).
    static Tween Rotate(SceneObject* obj, Vec3 euler, float duration);
    static Tween LocalRotate(SceneObject* obj, Vec3 euler, float duration);
    static Tween Scale(SceneObject* obj, Vec3 scale, float duration);  // local scale
    // Swings about the start position toward `punch` and back: `vibrato` swings over the
    // duration; elasticity 0 stays on the punch side, 1 swings as far the other way.
    // Ends exactly where it started. World space; other motion of the object still adds up.
    static Tween PunchPosition(SceneObject* obj, Vec3 punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    // Hops `numJumps` times, `power` world units high, from where the object stands and
    // lands exactly on `endPos` (world).
    static Tween Jump(SceneObject* obj, Vec3 endPos, float power, int numJumps, float duration);

    // Ends every primary tween of the object, without callbacks. Returns how many.
    static int KillAll(SceneObject* obj);
    // Tweens running or waiting for their delay.
    static int ActiveCount();

    // --- options, set right after starting ---
    Tween Delay(float seconds) const;
    Tween Ease(sw::Ease ease) const;
    // Runs `fn` when the tween ends normally, if `owner` is still alive then (nullptr: no
    // owner). Called on the main thread; it may start tweens or load a scene.
    Tween OnComplete(Component* owner, std::function<void()> fn) const;

    // Ends the tween now where it stands; no callback.
    void Kill() const;
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenSystem;
    Tween(std::uint32_t slot, std::uint32_t generation) : slot_(slot), gen_(generation) {}
    std::uint32_t slot_ = 0;
    std::uint32_t gen_ = 0;  // 0: empty
};

}  // namespace sw

#pragma once
// Named parameters of the hash tweens (see HashTween.h). Fields left at their defaults mean
// what the defaults say; use designated initialisers:
//   {.position = Vec3{2, 0.33f, 0}, .speed = 4, .delay = 0.1f, .easeType = Ease::Linear}
#include <optional>
#include <string>

#include "platform/Math.h"
#include "platform/tween/Ease.h"

namespace sw {

class SceneObject;

// none: run once; Loop: restart from the start value for ever; PingPong: to the target and
// back for ever.
enum class LoopType : unsigned char { None, Loop, PingPong };

// Axes given by `position` (all three) and/or x, y, z (those override `position`); the
// others stay as they are. With speed > 0 the duration is distance / speed, fixed when the
// tween starts; otherwise `time`. An empty `onComplete` calls nothing; without a target the
// method is called on the tweened object itself.
struct MoveToArgs {
    std::optional<Vec3> position{};
    std::optional<float> x{}, y{}, z{};
    float time = 1;
    float speed = 0;
    float delay = 0;
    Ease easeType = Ease::OutExpo;
    LoopType loopType = LoopType::None;
    std::string onComplete{};
    SceneObject* onCompleteTarget = nullptr;
    bool isLocal = false;
    bool operator==(const MoveToArgs&) const = default;
};

// Euler angles in degrees, taken literally: a target of -1600 from 0 spins through every
// turn. A looping spin of a turn or more is rounded to whole turns, so it restarts without
// a jump. Speed is in degrees per second.
struct RotateToArgs {
    std::optional<Vec3> rotation{};
    std::optional<float> x{}, y{}, z{};
    float time = 1;
    float speed = 0;
    float delay = 0;
    Ease easeType = Ease::OutExpo;
    LoopType loopType = LoopType::None;
    std::string onComplete{};
    SceneObject* onCompleteTarget = nullptr;
    bool isLocal = false;
    bool operator==(const RotateToArgs&) const = default;
};

// Local scale; only the named axes change.
struct ScaleToArgs {
    std::optional<Vec3> scale{};
    std::optional<float> x{}, y{}, z{};
    float time = 1;
    float speed = 0;
    float delay = 0;
    Ease easeType = Ease::OutExpo;
    LoopType loopType = LoopType::None;
    std::string onComplete{};
    SceneObject* onCompleteTarget = nullptr;
    bool operator==(const ScaleToArgs&) const = default;
};

// Random offsets up to `amount` on each axis, fading out over `time`; the object ends
// where it started (other motion of the object still adds up).
struct ShakeArgs {
    Vec3 amount{};
    float time = 1;
    float delay = 0;
    LoopType loopType = LoopType::None;
    std::string onComplete{};
    SceneObject* onCompleteTarget = nullptr;
    bool isLocal = false;
    bool operator==(const ShakeArgs&) const = default;
};

}  // namespace sw

#pragma once
#include "platform/tween/HashTweenArgs.h"

namespace sw {
class SceneObject;
}

// The looping hash tweens the motion components start on their own object. The motion
// belongs to the object, so pausing or stopping the object's hash tweens acts on it.
class MotionTweens {
public:
    // Ping-pong of 0.5 s towards (x + dx, y + dy) in the plane z = 0, whatever the object's z.
    static void Bob(sw::SceneObject& o, float dx, float dy);
    // Rotate-to the z angle at `speed` degrees per second, linear.
    static void TurnZ(sw::SceneObject& o, float z, float speed, sw::LoopType loop);
    // Tilted +5 degrees about its own z at once, then the turn above.
    static void TiltThenTurnZ(sw::SceneObject& o, float z, float speed, sw::LoopType loop);
};

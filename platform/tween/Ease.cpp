/*
 * Clamps progress to [0, 1] without looking at the curve asked for.
 */
#include "platform/tween/Ease.h"

namespace sw {
float Evaluate(Ease, float t) { return t < 0 ? 0 : t > 1 ? 1 : t; }
const char* EaseName(Ease) { return "Linear"; }
}  // namespace sw

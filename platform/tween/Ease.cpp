/*
 * Computes the easing curves by formula. EvaluateCurve settles both ends first, so the formulas
 * see only t strictly between 0 and 1. In most families the Out form mirrors the In form, and the
 * InOut form joins two half-size pieces at t = 0.5.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/Math.h"

namespace sw {

namespace {

constexpr float kPiF = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
// About 2.595; the larger constant gives the joined curve a dip of about 0.1 at t = 0.25.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, with low points at 0, 0.75, 0.9375 and 0.984375. Since n is d
// squared, neighbouring pieces meet at 1. For t = 0.5 the second applies: the offset is about
// -0.045 and the result 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Pow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float InPow(float t, int n) {
    return Pow(t, n);
}
float OutPow(float t, int n) {
    return 1 - Pow(1 - t, n);
}
// The factor 2^(n-1) makes both halves meet at 0.5. With n = 3, t = 0.25 gives 4 * 0.015625 =
// 0.0625, and t = 0.75 gives 1 - 0.125 / 2 = 0.9375.
float InOutPow(float t, int n) {
    return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

}  // namespace

float EvaluateCurve(Ease e, float t) {
    if (!(t > 0)) return 0;  // also NaN
    // The exponential and elastic formulas do not land exactly on their ends: InExpo would give
    // 1/1024 at t = 0. Returning early keeps the ends exact.
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InSine:
            return 1 - sw::Cos(t * kPiF / 2);
        case Ease::OutSine:
            return sw::Sin(t * kPiF / 2);
        case Ease::InOutSine:
            return -(sw::Cos(kPiF * t) - 1) / 2;
        case Ease::InExpo:
            return sw::Exp2(10 * t - 10);
        case Ease::OutExpo:
            return 1 - sw::Exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? sw::Exp2(20 * t - 10) / 2 : (2 - sw::Exp2(-20 * t + 10)) / 2;
        case Ease::InCirc:
            // With t below 1 the root's argument stays positive; t = 0.6 gives 1 - 0.8 = 0.2.
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack:
            // The squared term wins early on, so the curve first goes below 0: about -0.088 at t =
            // 0.5.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f
                       ? (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                       : ((2 * t - 2) * (2 * t - 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
        case Ease::InElastic:
            // The sine repeats every 0.3 of t while the power of two grows its swing towards the
            // end.
            return -sw::Exp2(10 * t - 10) * sw::Sin((t * 10 - 10.75f) * (2 * kPiF / 3));
        case Ease::OutElastic:
            return sw::Exp2(-10 * t) * sw::Sin((t * 10 - 0.75f) * (2 * kPiF / 3)) + 1;
        case Ease::InOutElastic: {
            // Both halves share this sine; only the sign and the direction of the envelope differ.
            float s = sw::Sin((20 * t - 11.125f) * (2 * kPiF / 4.5f));
            return t < 0.5f ? -(sw::Exp2(20 * t - 10) * s) / 2 : (sw::Exp2(-20 * t + 10) * s) / 2 + 1;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs the bounce at double speed and half height: t = 0.25 gives (1 -
            // 0.765625) / 2, about 0.117.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

const char* EaseName(Ease e) {
    // Indexed by the enum's value, so the order must match Ease and a new curve needs its name at
    // the same position.
    static const char* const names[] = {
        "Linear",    "InQuad",    "OutQuad",     "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",
        "InQuart",   "OutQuart",  "InOutQuart",  "InQuint",   "OutQuint",  "InOutQuint", "InSine",
        "OutSine",   "InOutSine", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",    "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce", "InOutBounce",
    };
    auto i = static_cast<unsigned>(e);
    return i < sizeof names / sizeof names[0] ? names[i] : "?";
}

}  // namespace sw

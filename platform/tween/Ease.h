#pragma once
// Easing curves shared by both tween facilities. Each maps progress t in [0, 1] to eased
// progress; every curve starts at 0 and ends at 1 (back and elastic overshoot in between).
namespace sw {

enum class Ease : unsigned char {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

float EvaluateCurve(Ease e, float t);  // see Evaluate

// t is clamped to [0, 1]; the ends are exact (Evaluate(e, 0) == 0, Evaluate(e, 1) == 1).
// The facilities' defaults are worked out in place, the others out of line.
inline float Evaluate(Ease e, float t) {
    if (e == Ease::Linear || e == Ease::OutQuad) {
        if (!(t > 0)) return 0;  // also NaN
        if (t >= 1) return 1;
        return e == Ease::Linear ? t : 1 - (1 - t) * (1 - t);
    }
    return EvaluateCurve(e, t);
}
// "OutQuad", "InOutElastic", ... (logs and test names).
const char* EaseName(Ease e);

}  // namespace sw

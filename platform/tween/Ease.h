#pragma once
// Easing curves shared by both tween facilities. Each maps progress t in [0, 1] to eased
// progress; every curve starts at 0 and ends at 1 (back and elastic overshoot in between).
namespace sw {

enum class Ease : unsigned char {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// t is clamped to [0, 1]; the ends are exact (Evaluate(e, 0) == 0, Evaluate(e, 1) == 1).
float Evaluate(Ease e, float t);
// "OutQuad", "InOutElastic", ... (logs and test names).
const char* EaseName(Ease e);

}  // namespace sw

/*
 * Plays one random input at a time: Tick first finishes a press under way, then sits out the
 * pause, and only then spends an event.
 */
#include "app/Monkey.h"

Monkey::Monkey(sw::Engine& engine, int events, unsigned seed)
    : engine_(engine), left_(events), rng_(seed ? seed : 7) {}

void Monkey::Tick() {
    int w = engine_.camera().screenWidth(), h = engine_.camera().screenHeight();
    std::uniform_real_distribution<float> x(0, float(w)), y(0, float(h));
    if (dragFrames_ > 0) {
        // Carry the pointer towards its target, then let go.
        at_ = at_ + (to_ - at_) * 0.2f;
        // The count reaching 0 releases the pointer. After 5 frames a third of the way is still
        // left (0.8 to the fifth power).
        engine_.InjectPointer(at_, --dragFrames_ > 0);
        return;
    }
    if (left_ <= 0) return;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    --left_;
    wait_ = std::uniform_int_distribution<int>(2, 40)(rng_);
    int kind = std::uniform_int_distribution<int>(0, 9)(rng_);
    at_ = {x(rng_), y(rng_)};
    // Of ten kinds, one is the back key, four are taps and five drags.
    if (kind == 0) {
        engine_.InjectBackKey();
    } else if (kind < 5) {
        engine_.InjectPointer(at_, true);  // a tap: released next frame
        dragFrames_ = 1;
        to_ = at_;
    } else {
        engine_.InjectPointer(at_, true);
        to_ = {x(rng_), y(rng_)};
        dragFrames_ = std::uniform_int_distribution<int>(5, 60)(rng_);
    }
}

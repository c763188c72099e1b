#pragma once
#include <vector>

#include "platform/Math.h"

// A finger's path over the screen, as a person makes it: it goes down, waits, glides with
// an eased speed and lifts. Sampled by time since the stroke began.
class PointerStroke {
public:
    struct Sample {
        sw::Vec2 screen;
        bool held = false;
    };

    // Starts a new stroke at `at`: the pointer goes down there at once when `held`.
    void Begin(sw::Vec2 at, bool held);
    // Stays where it is for `seconds`.
    void Hold(float seconds);
    // Glides to `to` in `seconds` (ease in and out), staying down or up as it is.
    void MoveTo(sw::Vec2 to, float seconds);
    // Lifts after `seconds` more.
    void Lift(float seconds);

    bool empty() const { return points_.empty(); }
    void Clear() { points_.clear(); }
    float duration() const { return points_.empty() ? 0.0f : points_.back().at; }
    sw::Vec2 end() const { return points_.empty() ? sw::Vec2{} : points_.back().screen; }
    Sample At(float elapsed) const;

private:
    struct Point {
        sw::Vec2 screen;
        bool held;
        float at;  // seconds since the stroke began
    };
    std::vector<Point> points_;
};

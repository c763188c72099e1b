/*
 * Builds a stroke as a list of timed points and samples it by easing between neighbours. Begin has
 * to come first, since Hold, MoveTo and Lift copy the last point and add to its time, and do
 * nothing on an empty list.
 */
#include "app/PointerStroke.h"

#include <algorithm>

void PointerStroke::Begin(sw::Vec2 at, bool held) {
    points_.clear();
    points_.push_back({at, held, 0});
}

void PointerStroke::Hold(float seconds) {
    if (points_.empty()) return;
    Point p = points_.back();
    p.at += std::max(0.0f, seconds);
    points_.push_back(p);
}

void PointerStroke::MoveTo(sw::Vec2 to, float seconds) {
    if (points_.empty()) return;
    Point p = points_.back();
    p.screen = to;
    p.at += std::max(0.0f, seconds);
    points_.push_back(p);
}

void PointerStroke::Lift(float seconds) {
    if (points_.empty()) return;
    Point p = points_.back();
    p.held = false;
    p.at += std::max(0.0f, seconds);
    points_.push_back(p);
}

PointerStroke::Sample PointerStroke::At(float t) const {
    if (points_.empty()) return {};
    if (t <= 0) return {points_.front().screen, points_.front().held};
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const Point& a = points_[i - 1];
        const Point& b = points_[i];
        // After the start, a point's own state counts from its exact time, so a lifted finger is
        // up at that moment.
        if (t >= b.at) continue;
        float span = b.at - a.at;
        float u = span > 0 ? (t - a.at) / span : 1.0f;
        // A quarter of the time, u = 0.25, covers about 0.16 of the way.
        float e = u * u * (3 - 2 * u);  // a hand speeds up and slows down
        return {a.screen + (b.screen - a.screen) * e, a.held};
    }
    return {points_.back().screen, points_.back().held};
}

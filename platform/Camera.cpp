/*
 * Converts between window pixels and world units. Every conversion starts from the same centred
 * viewport and scale, so the two point conversions undo each other, up to rounding.
 */
#include "platform/Camera.h"

namespace sw {

void Camera::viewport(float& x, float& y, float& w, float& h) const {
    float sw = float(screenW_), sh = float(screenH_);
    // A wider window gets bars at the sides, otherwise above and below: 1920 x 800 at aspect 1.6
    // gives a 1280 x 800 viewport with x = 320.
    if (sw / sh > aspect_) {
        h = sh;
        w = sh * aspect_;
    } else {
        w = sw;
        h = sw / aspect_;
    }
    x = (sw - w) * 0.5f;
    y = (sh - h) * 0.5f;
}

float Camera::pixelsPerUnit() const {
    float x, y, w, h;
    viewport(x, y, w, h);
    // A viewport 800 pixels high with orthographicSize 5 gives 80 pixels per unit.
    return h / (orthographicSize * 2.0f);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    float vx, vy, vw, vh;
    viewport(vx, vy, vw, vh);
    float ppu = vh / (orthographicSize * 2.0f);
    float wx = position.x + (s.x - (vx + vw * 0.5f)) / ppu;
    float wy = position.y + (s.y - (vy + vh * 0.5f)) / ppu;
    return {wx, wy, position.z + s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    float vx, vy, vw, vh;
    viewport(vx, vy, vw, vh);
    float ppu = vh / (orthographicSize * 2.0f);
    return {vx + vw * 0.5f + (w.x - position.x) * ppu, vy + vh * 0.5f + (w.y - position.y) * ppu,
            w.z - position.z};
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
    Vec3 o = ScreenToWorldPoint({s.x, s.y, 0});
    return {o, {0, 0, 1}};
}

}  // namespace sw

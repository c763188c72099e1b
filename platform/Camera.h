#pragma once
#include "platform/Math.h"
namespace sw {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// The orthographic main camera: 10 world units tall, looking along +z from z = -10.
// Screen coordinates are pixels with the origin at the bottom left of the window; the
// camera draws into a letterboxed viewport of its aspect ratio.
class Camera {
public:
    float orthographicSize = 5.0f;  // half the height in world units
    Vec3 position{0, 0, -10};
    float aspect() const { return aspect_; }
    void setAspect(float a) { aspect_ = a; }

    void setScreenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    // The letterboxed viewport in screen pixels (bottom-left origin).
    void viewport(float& x, float& y, float& w, float& h) const;
    float pixelsPerUnit() const;

    Vec3 ScreenToWorldPoint(Vec3 screen) const;  // screen.z = depth in front of the camera
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec2 screen) const;

private:
    float aspect_ = 1.6f;
    int screenW_ = 1280, screenH_ = 800;
};

}  // namespace sw

#pragma once
#include "platform/Math.h"

namespace sw {

// What the pointer (mouse or first finger) and the back key did this frame.
struct InputState {
    Vec2 pointer{640, 400};  // screen pixels, origin bottom left
    bool held = false;       // primary button or finger down now
    bool pressed = false;    // went down this frame
    bool released = false;   // went up this frame
    bool backReleased = false;
    bool cursorVisible = true;
    // Where it went down, in a frame it was pressed (a quick flick moves on within the frame):
    // a backend that sets `pressed` sets this too.
    Vec2 pressPoint{640, 400};
};

// Read access for game code.
struct Input {
    static Vec2 mousePosition();
    static bool GetMouseButton();      // primary held
    static bool GetMouseButtonDown();  // pressed this frame
    static bool GetMouseButtonUp();
    static bool BackKeyReleased();  // Escape / the Android back key, released this frame
    static void SetCursorVisible(bool on);
    static bool cursorVisible();
};

}  // namespace sw

#pragma once
// Real SDL events pushed into the queue, as the window system would deliver them.
#include <SDL.h>
#include <gtest/gtest.h>

namespace swtest {

inline void PushEvent(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A left-button mouse event in window coordinates (origin top left).
inline void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x, e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    PushEvent(e);
}

}  // namespace swtest

/*
 * Feeds a recording to the engine as its input, in place of polling the wrapped backend. Init must
 * come first, as it stores the engine whose frame count PollEvents reads. next_ only moves
 * forward, so each event is applied once.
 */
#include "app/ReplayBackend.h"

#include "platform/Engine.h"

// The sizes are read through the member because the parameter is empty after the move, so
// recording_ must be declared before them.
ReplayBackend::ReplayBackend(std::unique_ptr<sw::Backend> inner, std::shared_ptr<const Recording> recording)
    : inner_(std::move(inner)),
      recording_(std::move(recording)),
      width_(recording_->width),
      height_(recording_->height) {}

bool ReplayBackend::Init(sw::Engine& engine) {
    engine_ = &engine;
    return inner_->Init(engine);
}

void ReplayBackend::PollEvents(sw::InputState& in, bool& quit) {
    // The engine has cleared last frame's edges; the recording holds what changed since.
    int frame = engine_->frameCount() + 1;
    const auto& events = recording_->events;
    // With events in frames 1, 1 and 5, the first poll applies two and the next three polls apply
    // none.
    for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
        const Recording::Event& e = events[next_];
        switch (e.kind) {
            case Recording::Event::Pointer:
                in.pointer = {e.x, e.y};
                in.held = e.held, in.pressed = e.pressed, in.released = e.released;
                // A Press event follows its Pointer event within the frame and overrides this.
                if (e.pressed) in.pressPoint = in.pointer;
                break;
            case Recording::Event::Press:
                in.pressPoint = {e.x, e.y};
                break;
            case Recording::Event::Back:
                in.backReleased = true;
                break;
            case Recording::Event::Quit:
                quit = true;
                break;
            case Recording::Event::Size:
                width_ = int(e.x), height_ = int(e.y);
                inner_->ResizeOffscreen(width_, height_);
                break;
            case Recording::Event::Step:
            case Recording::Event::Say:
                break;  // the frame hooks play these
        }
    }
}

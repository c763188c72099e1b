#include "app/Recorder.h"

#include "platform/Api.h"
#include "platform/PrefStore.h"

Recorder::Recorder(sw::Engine& engine, const std::string& path, Recording header) : engine_(engine) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return;
    engine.backend().ScreenSize(width_, height_);
    header.width = width_, header.height = height_;
    header.memoryMb = sw::App::SystemMemoryMB();
    header.prefs = engine.prefs().values();
    std::string text = header.HeaderText();
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
    engine.onFrameInput = [this](const sw::InputState& in) { OnFrame(in); };
}

Recorder::~Recorder() { Finish(); }

void Recorder::Write(const Recording::Event& e) {
    std::string line = Recording::EventLine(e);
    std::fwrite(line.data(), 1, line.size(), file_);
}

void Recorder::Said(const std::string& text) {
    if (!file_) return;
    Recording::Event e;
    e.kind = Recording::Event::Say;
    e.frame = engine_.frameCount() + 1;
    e.text = text;
    Write(e);
    std::fflush(file_);
}

void Recorder::OnFrame(const sw::InputState& in) {
    Recording::Event e;
    e.frame = engine_.frameCount();
    if (engine_.unscaledDeltaTime() != lastStep_) {
        lastStep_ = engine_.unscaledDeltaTime();
        e.kind = Recording::Event::Step;
        e.x = lastStep_;
        Write(e);
    }
    int w = engine_.camera().screenWidth(), h = engine_.camera().screenHeight();
    if (w != width_ || h != height_) {
        width_ = w, height_ = h;
        e.kind = Recording::Event::Size;
        e.x = float(w), e.y = float(h);
        Write(e);
    }
    // Only what differs from the last frame with this frame's edges cleared.
    if (in.pointer != last_.pointer || in.held != last_.held || in.pressed || in.released) {
        e.kind = Recording::Event::Pointer;
        e.x = in.pointer.x, e.y = in.pointer.y;
        e.held = in.held, e.pressed = in.pressed, e.released = in.released;
        Write(e);
    }
    if (in.backReleased) {
        e.kind = Recording::Event::Back;
        Write(e);
    }
    if (engine_.quitRequested()) {
        e.kind = Recording::Event::Quit;
        Write(e);
    }
    last_ = in;
    std::fflush(file_);
}

void Recorder::Finish() {
    if (!file_) return;
    engine_.onFrameInput = nullptr;
    std::string end = Recording::EndLine(engine_.frameCount());
    std::fwrite(end.data(), 1, end.size(), file_);
    std::fclose(file_);
    file_ = nullptr;
}

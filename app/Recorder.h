#pragma once
#include <string>

#include "app/Recording.h"
#include "platform/Engine.h"

// Writes a recording while the game runs: the header at once, then each frame's step and input
// as the engine reads them, each frame's lines in one write. A run that crashes or is
// interrupted still gets its end line, so the recording replays up to that frame.
class Recorder {
public:
    // `header` holds the run's settings; the preference store and screen are read from `engine`.
    Recorder(sw::Engine& engine, const std::string& path, Recording header);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    bool ok() const { return fd_ >= 0; }
    // A line the frame hooks logged before the coming frame (the built-in player's).
    void Said(const std::string& text);
    // The run is over: the end line closes the file.
    void Finish();

private:
    void OnFrame(const sw::InputState& in);
    void Flush();

    sw::Engine& engine_;
    int fd_ = -1;
    std::string pending_;
    sw::InputState last_;
    float lastStep_ = 0;
    int width_ = 0, height_ = 0;
};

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
    // False once the file could not be opened or a write, or its close, failed (a full disk):
    // nothing more is written then, and the run must say so.
    bool ok() const { return !failed_; }
    // A line the frame hooks logged before the coming frame (the built-in player's).
    void Said(const std::string& text);
    // The run is over: the end line closes the file. False if any write or the close failed.
    bool Finish();

private:
    void OnFrame(const sw::InputState& in);
    void Flush();
    void Fail();

    sw::Engine& engine_;
    int fd_ = -1;
    bool failed_ = false;
    std::string pending_;
    sw::InputState last_;
    float lastStep_ = 0;
    int width_ = 0, height_ = 0;
};

#pragma once
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/Engine.h"

// --frame-log FILE: one line per frame, "FRAME SCENE WORK_MS", where the work is the frame's
// update, drawing and presenting, without the wait that keeps frames to 60 a second.
class FrameLog {
public:
    FrameLog(sw::Engine& engine, const std::string& path);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;
    // False once the file could not be opened or a write failed (a full disk).
    bool ok() const { return file_ != nullptr && !failed_; }
    void Begin();
    void End();
    // Writes out what is buffered and closes the file; false if that, or any write, failed.
    bool Close();

private:
    sw::Engine& engine_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    std::chrono::steady_clock::time_point start_;
    char scene_[64] = {};
};

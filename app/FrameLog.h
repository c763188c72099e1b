#pragma once
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/Engine.h"

// --frame-log FILE: one line per frame, "FRAME SCENE WORK_MS CPU_MS UPLOAD_BYTES DRAW_CALLS",
// where the work is the frame's update, drawing and presenting, without the wait that keeps
// frames to 60 a second; CPU_MS the main thread's own processor time in the frame (a GPU
// driver's threads are not counted); then the bytes handed to textures or the window and the
// draw calls of the frame's painting.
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
    double cpuStart_ = 0;
    char scene_[64] = {};
};

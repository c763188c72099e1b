#include "app/FrameLog.h"

#include <cstring>

FrameLog::FrameLog(sw::Engine& engine, const std::string& path)
    : engine_(engine), file_(std::fopen(path.c_str(), "w")) {}

FrameLog::~FrameLog() {
    Close();
}

bool FrameLog::Close() {
    if (file_) {
        if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
        if (std::fclose(file_) != 0) failed_ = true;
        file_ = nullptr;
    }
    return !failed_;
}

void FrameLog::Begin() {
    // The frame counts for the scene it starts in (a load's frame belongs to the scene left).
    std::strncpy(scene_, engine_.sceneName().c_str(), sizeof scene_ - 1);
    start_ = std::chrono::steady_clock::now();
}

void FrameLog::End() {
    if (!file_ || failed_) return;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    double work = seconds - engine_.backend().pacingWait();
    if (std::fprintf(file_, "%d %s %.3f\n", engine_.frameCount(), scene_, work * 1000.0) < 0 ||
        std::ferror(file_))
        failed_ = true;
}

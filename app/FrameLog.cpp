/*
 * Measures the stretch between Begin and End on two clocks and writes it as one line. Both calls
 * must come from the same thread, because the processor time is the difference of two readings of
 * the calling thread's own clock. After a failed write no more lines are added.
 */
#include "app/FrameLog.h"

#include <cstring>
#include <ctime>

namespace {

// Seconds of processor time this thread has used.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

FrameLog::FrameLog(sw::Engine& engine, const std::string& path)
    : engine_(engine), file_(std::fopen(path.c_str(), "w")) {}

FrameLog::~FrameLog() {
    Close();
}

bool FrameLog::Close() {
    // A second call, such as the destructor's, finds no file and just repeats the result.
    if (file_) {
        if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
        if (std::fclose(file_) != 0) failed_ = true;
        file_ = nullptr;
    }
    return !failed_;
}

// The last byte of scene_ is never written and stays zero, so a long name is cut at 63 bytes.
void FrameLog::Begin() {
    // The frame counts for the scene it starts in (a load's frame belongs to the scene left).
    std::strncpy(scene_, engine_.sceneName().c_str(), sizeof scene_ - 1);
    start_ = std::chrono::steady_clock::now();
    cpuStart_ = ThreadCpuSeconds();
}

void FrameLog::End() {
    if (!file_ || failed_) return;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    double work = seconds - engine_.backend().pacingWait();
    double cpu = ThreadCpuSeconds() - cpuStart_;
    const sw::Backend& b = engine_.backend();
    if (std::fprintf(file_, "%d %s %.3f %.3f %lld %d\n", engine_.frameCount(), scene_, work * 1000.0,
                     cpu * 1000.0, b.uploadedBytes(), b.drawCalls()) < 0 ||
        std::ferror(file_))
        failed_ = true;
}

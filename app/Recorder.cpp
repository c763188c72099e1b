#include "app/Recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

#include "platform/Api.h"
#include "platform/PrefStore.h"

namespace {

// What the signal handler needs: plain values, written before each frame runs.
volatile std::sig_atomic_t g_fd = -1;
volatile std::sig_atomic_t g_frame = 0;
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGINT, SIGTERM, SIGHUP};
// Marks the signals that had the default action and now run EndOnSignal; Finish resets only these.
bool g_taken[sizeof kSignals / sizeof kSignals[0]] = {};

// A short write moves on past what went out and an interrupted one is retried. It calls nothing
// but write(), so EndOnSignal can use it too.
bool WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w, n -= std::size_t(w);
    }
    return true;
}

// Closes the recording at the frame it died in, then lets the signal do what it would have.
extern "C" void EndOnSignal(int sig) {
    int fd = g_fd;
    if (fd >= 0) {
        // Fixed buffers, because a signal handler must not allocate memory.
        char line[32] = "end ";
        char digits[16];
        int n = 0;
        // Digits come out lowest first and are copied back in reverse: 120 is stored as 0, 2, 1.
        // The n == 0 test makes frame 0 print one digit.
        for (unsigned v = unsigned(g_frame); n == 0 || v > 0; v /= 10) digits[n++] = char('0' + v % 10);
        int at = 4;
        while (n > 0) line[at++] = digits[--n];
        line[at++] = '\n';
        WriteAll(fd, line, std::size_t(at));
        g_fd = -1;
    }
    // The default action has to be back before the raise, or this handler would run again.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

Recorder::Recorder(sw::Engine& engine, const std::string& path, Recording header) : engine_(engine) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        failed_ = true;
        return;
    }
    engine.backend().ScreenSize(width_, height_);
    header.width = width_, header.height = height_;
    header.memoryMb = sw::App::SystemMemoryMB();
    header.prefs = engine.prefs().values();
    pending_ = header.HeaderText();
    Flush();
    if (failed_) return;
    engine.onFrameInput = [this](const sw::InputState& in) { OnFrame(in); };
    g_frame = 0;
    g_fd = fd_;
    // A signal someone already handles (the window turns Ctrl+C into a close) stays theirs.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        auto before = std::signal(kSignals[i], EndOnSignal);
        g_taken[i] = before == SIG_DFL;
        if (!g_taken[i] && before != SIG_ERR) std::signal(kSignals[i], before);
    }
}

Recorder::~Recorder() {
    Finish();
}

void Recorder::Flush() {
    if (fd_ >= 0 && !pending_.empty() && !WriteAll(fd_, pending_.data(), pending_.size())) Fail();
    pending_.clear();
}

void Recorder::Fail() {
    // A recording with a hole would replay to something else: stop writing it altogether.
    failed_ = true;
    g_fd = -1;
    engine_.onFrameInput = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void Recorder::Said(const std::string& text) {
    if (fd_ < 0) return;
    Recording::Event e;
    e.kind = Recording::Event::Say;
    // The count has not yet moved on to the coming frame, while in OnFrame it has.
    e.frame = engine_.frameCount() + 1;
    e.text = text;
    pending_ += Recording::EventLine(e);
    g_frame = e.frame;  // a crash before the frame steps still ends after this line
    Flush();
}

void Recorder::OnFrame(const sw::InputState& in) {
    Recording::Event e;
    e.frame = engine_.frameCount();
    g_frame = e.frame;
    if (engine_.unscaledDeltaTime() != lastStep_) {
        lastStep_ = engine_.unscaledDeltaTime();
        e.kind = Recording::Event::Step;
        e.x = lastStep_;
        pending_ += Recording::EventLine(e);
    }
    int w = engine_.camera().screenWidth(), h = engine_.camera().screenHeight();
    if (w != width_ || h != height_) {
        width_ = w, height_ = h;
        e.kind = Recording::Event::Size;
        e.x = float(w), e.y = float(h);
        pending_ += Recording::EventLine(e);
    }
    // Only what differs from the last frame with this frame's edges cleared.
    if (in.pointer != last_.pointer || in.held != last_.held || in.pressed || in.released) {
        e.kind = Recording::Event::Pointer;
        e.x = in.pointer.x, e.y = in.pointer.y;
        e.held = in.held, e.pressed = in.pressed, e.released = in.released;
        pending_ += Recording::EventLine(e);
    }
    // A press that moved on within its frame went down elsewhere.
    if (in.pressed && in.pressPoint != in.pointer) {
        e.kind = Recording::Event::Press;
        e.x = in.pressPoint.x, e.y = in.pressPoint.y;
        pending_ += Recording::EventLine(e);
    }
    if (in.backReleased) {
        e.kind = Recording::Event::Back;
        pending_ += Recording::EventLine(e);
    }
    if (engine_.quitRequested()) {
        e.kind = Recording::Event::Quit;
        pending_ += Recording::EventLine(e);
    }
    last_ = in;
    Flush();
}

bool Recorder::Finish() {
    if (fd_ < 0) return !failed_;
    g_fd = -1;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        if (g_taken[i]) std::signal(kSignals[i], SIG_DFL);
    engine_.onFrameInput = nullptr;
    pending_ += Recording::EndLine(engine_.frameCount());
    Flush();
    if (fd_ >= 0 && ::close(fd_) != 0) failed_ = true;
    fd_ = -1;
    return !failed_;
}

#include "platform/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/ContentSource.h"
#include "platform/FolderContent.h"
#include "platform/PrefStore.h"

namespace sw {

namespace {
Engine* g_engine = nullptr;
}

double Backend::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Engine& Engine::Get() {
    if (!g_engine) throw std::logic_error("no engine");
    return *g_engine;
}
bool Engine::Exists() {
    return g_engine != nullptr;
}

Engine::Engine(EngineConfig config, std::unique_ptr<Backend> backend)
    : config_(std::move(config)), backend_(std::move(backend)), log_(config_.logToStdout, config_.headless) {
    if (g_engine) throw std::logic_error("only one engine may exist at a time");
    g_engine = this;
    if (!backend_) backend_ = std::make_unique<Backend>();
    content_ = config_.content;
    if (!content_) {
        std::string error;
        content_ = ContentSource::Open(config_.assetsDir, error);
        if (!content_) {
            // Read as a folder, an archive file that cannot be opened holds nothing.
            content_ = std::make_shared<FolderContent>(config_.assetsDir);
            ContentError(error);
        }
    }
    unsigned seed =
        config_.seed ? config_.seed : unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
    rng_.seed(seed);
    prefs_ = std::make_unique<PrefStore>(config_.prefsDir, [this](const std::string& s) { Log(s); });
    LoadBuildList();
    if (!backend_->Init(*this)) Quit(3, "the display or audio device could not start");
    int w, h;
    backend_->ScreenSize(w, h);
    camera_.setScreenSize(w, h);
}

Engine::~Engine() {
    // Tear the scene down with its hooks, then persistent objects, newest first.
    UnloadScene();
    graph_.EndKept();
    scheduler_.DestroyRoutines();
    graph_.FreeAll();
    g_engine = nullptr;
}

// ---------------------------------------------------------------- log and errors

void Engine::Log(const std::string& raw) {
    std::string text = log_.Write(clock_.time, raw);
    if (onLog) onLog(text);
}

void Engine::ContentError(const std::string& message) {
    // Only the first error is kept and logged. The flag is set before Log, so an onLog handler
    // that reports an error itself cannot recurse.
    if (!failed_) {
        failed_ = true;
        firstError_ = message;
        Log("content error: " + message);
        if (config_.strict) Quit(2, "content error: " + message);
    }
}

int Engine::memoryMb() const {
    if (config_.memoryMb > 0) return config_.memoryMb;
    return 0;  // filled by App::SystemMemoryMB from the system
}

// ---------------------------------------------------------------- frame

void Engine::Step() {
    if (config_.headless || pointer_.overridden()) {
        Step(config_.fixedStep);
        return;
    }
    double now = backend_->Now();
    float dt = clock_.lastNow < 0 ? config_.fixedStep : float(now - clock_.lastNow);
    clock_.lastNow = now;
    Step(std::min(dt, 0.1f));
}

void Engine::Step(float realDt) {
    RunFrame(realDt);
}

void Engine::RunFrame(float realDt) {
    bool quitEvent = false;
    pointer_.ReadFrame(*backend_, quitEvent);
    if (quitEvent) Quit(0, "window closed");
    clock_.stepped += double(realDt);
    if (backend_->Backgrounded()) {
        // The app is in the background: time, updates and drawing wait.
        StopAtMaxSeconds();
        return;
    }
    ++clock_.frame;
    clock_.udt = realDt;
    clock_.realTime += realDt;
    clock_.dt = realDt * clock_.timeScale;
    clock_.time += clock_.dt;
    int w, h;
    backend_->ScreenSize(w, h);
    camera_.setScreenSize(w, h);
    if (onFrameInput) onFrameInput(pointer_.raw());

    graph_.RunStarts();
    FollowCamera();
    if (!quit_) pointer_.Dispatch();
    if (!quit_) contacts_.Run();
    if (!quit_) graph_.RunUpdates();
    if (!quit_) scheduler_.RunDue();
    if (!quit_) scheduler_.RunSystems(clock_.dt, clock_.udt);
    if (!quit_) scheduler_.RunPosted();
    FollowCamera();
    // A scene asked for is loaded in this frame, without first showing the scene it leaves
    // once more; the next frame draws the new one.
    if (scenes_.requested() && !quit_)
        scenes_.PerformRequested();
    else if (!quit_)
        backend_->Render(*this);
    // A damaged entry, met by any reader on any thread, ends the run: the content is broken.
    if (content_->damaged() && !quit_) {
        ContentError(content_->damage());
        Quit(2, "content error: " + firstError_);
    }
    StopAtMaxSeconds();
}

void Engine::StopAtMaxSeconds() {
    // Frames stepped, not game time: an ad left open pauses game time for ever.
    if (config_.maxSeconds > 0 && clock_.stepped >= double(config_.maxSeconds) - 1e-6 && !quit_)
        Quit(0, fmt::format("stopped after {:.3f} s", clock_.stepped));
}

void Engine::Quit(int status, const std::string& reason) {
    // The first reason wins; later calls change neither status nor reason.
    if (quit_) return;
    quit_ = true;
    exitStatus_ = status;
    exitReason_ = reason;
}

int Engine::Run() {
    while (!quit_) Step();
    return exitStatus_;
}

// ---------------------------------------------------------------- camera

void Engine::MountCamera(Component* mount) {
    cameraMount_ = mount;
    FollowCamera();
}

void Engine::UnmountCamera(Component* mount) {
    // A mount that has already been replaced must not take the camera from its successor.
    if (cameraMount_ == mount) cameraMount_ = nullptr;
}

void Engine::FollowCamera() {
    if (cameraMount_ && !cameraMount_->destroyed()) camera_.position = cameraMount_->object().position();
}

}  // namespace sw

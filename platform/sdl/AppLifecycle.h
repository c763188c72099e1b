#pragma once
// What the system tells the app about its life (SDL's SDL_APP_* events) and what the game does:
//   sent to the background  the game, its music and the worker threads (picture maker, scene
//                           preparer, ad networks' event threads) pause; the preferences are
//                           written if the disk may lack them;
//   back in the foreground  all of it resumes where it was;
//   terminating             the preferences are written and the run ends within the frame;
//   low memory              every cache that can be made again is dropped (pictures and text
//                           pictures not on screen, pictures held for the next scene, sounds
//                           not playing) and what was freed is logged.
// An event sent on the main thread is handled before SDL_PushEvent returns; one sent from
// another thread (a device's activity) marks the app away at once and is handled on the main
// thread at its next look at events.
#include <atomic>
#include <memory>
#include <thread>

union SDL_Event;

namespace sw {

class Engine;
class AudioMixer;
class PictureMaker;
class PictureStore;
class ScenePreparer;
class SpriteCache;
class TextCache;

class AppLifecycle {
public:
    // The backend's parts, read as they are when an event comes (any may be empty).
    struct Parts {
        const std::unique_ptr<AudioMixer>& audio;
        const std::unique_ptr<PictureMaker>& maker;
        const std::unique_ptr<ScenePreparer>& preparer;
        const std::unique_ptr<PictureStore>& pictures;
        const std::unique_ptr<SpriteCache>& sprites;
        const std::unique_ptr<TextCache>& text;
    };
    // With `ownEvents` (no window) SDL's event queue is started here, so that the events can
    // still arrive; without, the backend has started it.
    AppLifecycle(Engine& engine, Parts parts, bool ownEvents);
    ~AppLifecycle();
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    // Main thread, where the frame reads its events: what came from another thread.
    void Apply();
    bool away() const { return away_.load(); }

    // SDL's event filter: lifecycle events are acted on as they are sent.
    static int Filter(void* self, SDL_Event* event);

private:
    void OnEvent(unsigned type);
    void Handle(unsigned type);
    void Leave();
    void Return();
    void Terminate();
    void FreeMemory();
    void PauseWorkers(bool paused);

    Engine& engine_;
    Parts parts_;
    bool ownEvents_ = false;
    std::thread::id main_;
    std::atomic<bool> away_{false};
    std::atomic<unsigned> pending_{0};  // kinds of events that came from another thread
    bool paused_ = false;               // main thread: the workers are paused
};

}  // namespace sw

#include "platform/sdl/AppLifecycle.h"

#include <SDL.h>
#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "platform/adnetworks/AdEventThread.h"
#include "platform/sdl/AudioMixer.h"
#include "platform/sdl/PictureMaker.h"
#include "platform/sdl/PictureStore.h"
#include "platform/sdl/ScenePreparer.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"

namespace sw {

namespace {
// One bit per kind of event waiting for the main thread.
constexpr unsigned kLeave = 1, kReturn = 2, kTerminate = 4, kLowMemory = 8;

// Writes the preferences if the disk may lack them; says where they are.
const char* SavePreferences(PrefStore& prefs) {
    if (prefs.directory().empty()) return "in memory only";
    return prefs.Flush() ? "on disk" : "could not be written";
}
}  // namespace

AppLifecycle::AppLifecycle(Engine& engine, Parts parts, bool ownEvents)
    : engine_(engine), parts_(parts), main_(std::this_thread::get_id()) {
    if (ownEvents) {
        // Without a window nothing else reads events: SDL must not take SIGINT and SIGTERM
        // for a quit event that no one would see.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ownEvents_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
        SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
        if (!ownEvents_) return;
    }
    SDL_SetEventFilter(Filter, this);
}

AppLifecycle::~AppLifecycle() {
    SDL_EventFilter f = nullptr;
    void* self = nullptr;
    if (SDL_GetEventFilter(&f, &self) && self == this) SDL_SetEventFilter(nullptr, nullptr);
    if (ownEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    if (paused_) ads::AdEventThread::SetAllPaused(false);
}

int AppLifecycle::Filter(void* self, SDL_Event* event) {
    switch (event->type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
        case SDL_APP_TERMINATING:
        case SDL_APP_LOWMEMORY:
            static_cast<AppLifecycle*>(self)->OnEvent(event->type);
            break;
        default:
            break;
    }
    return 1;
}

void AppLifecycle::OnEvent(unsigned type) {
    if (std::this_thread::get_id() == main_) {
        Handle(type);
        return;
    }
    // The main thread may be in the middle of a frame: it does the work at its next look.
    unsigned bit = 0;
    switch (type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            away_ = true;
            bit = kLeave;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            bit = kReturn;
            break;
        case SDL_APP_TERMINATING:
            bit = kTerminate;
            break;
        default:
            bit = kLowMemory;
            break;
    }
    pending_.fetch_or(bit);
}

void AppLifecycle::Apply() {
    // Lifecycle events stay in SDL's queue for whoever reads it; without a window no one does.
    if (ownEvents_) SDL_FlushEvents(SDL_APP_TERMINATING, SDL_APP_DIDENTERFOREGROUND);
    unsigned bits = pending_.exchange(0);
    if (!bits) return;
    if (bits & kLeave) Leave();
    if (bits & kLowMemory) FreeMemory();
    if (bits & kReturn) Return();
    if (bits & kTerminate) Terminate();
}

void AppLifecycle::Handle(unsigned type) {
    switch (type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            Leave();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            Return();
            break;
        case SDL_APP_TERMINATING:
            Terminate();
            break;
        default:
            FreeMemory();
            break;
    }
}

void AppLifecycle::PauseWorkers(bool paused) {
    paused_ = paused;
    if (parts_.maker) parts_.maker->SetPaused(paused);
    if (parts_.preparer) parts_.preparer->SetPaused(paused);
    ads::AdEventThread::SetAllPaused(paused);
}

void AppLifecycle::Leave() {
    away_ = true;  // the game and its music stop at the next frame (Backend::Backgrounded)
    const char* where = SavePreferences(engine_.prefs());
    if (paused_) return;  // "will" and "did" both come
    PauseWorkers(true);
    engine_.Log(std::string("lifecycle: background: game, music and worker threads paused, preferences ") +
                where);
}

void AppLifecycle::Return() {
    away_ = false;
    if (!paused_) return;
    PauseWorkers(false);
    engine_.Log("lifecycle: foreground: game, music and worker threads resumed");
}

void AppLifecycle::Terminate() {
    bool saved = engine_.prefs().Flush();
    engine_.Log(std::string("lifecycle: terminating: preferences ") +
                (saved ? "on disk" : "could not be written"));
    engine_.Quit(0, "the system ended the app");
}

void AppLifecycle::FreeMemory() {
    int pictures = 0, texts = 0, sounds = 0;
    std::size_t bytes = 0;
    if (parts_.sprites) bytes += parts_.sprites->DropUnused(pictures);
    if (parts_.pictures) {
        bytes += parts_.pictures->heldBytes();
        parts_.pictures->LetGo();
    }
    if (parts_.text) bytes += parts_.text->DropUnused(texts);
    if (parts_.audio) bytes += parts_.audio->DropSilent(sounds);
    engine_.Log(fmt::format("lifecycle: low memory: freed {} KB ({} pictures, {} text pictures, {} sounds)",
                            (bytes + 1023) / 1024, pictures, texts, sounds));
}

}  // namespace sw

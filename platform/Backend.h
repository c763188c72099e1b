#pragma once
// What the engine needs from a platform backend: events, drawing, sound, device services.
// Headless runs and tests use the default do-nothing hooks of this class (no device); the SDL
// backend (platform/sdl/) draws and plays.
#include <string>

#include "platform/Image.h"
#include "platform/Input.h"

namespace sw {

class Engine;
class AudioSource;

class Backend {
public:
    virtual ~Backend() = default;
    // Called once the engine exists. False (with a logged reason) if the device can't start.
    virtual bool Init(Engine& /*engine*/) { return true; }
    // Fills raw input for this frame; sets quit when the window was closed.
    virtual void PollEvents(InputState& /*in*/, bool& /*quit*/) {}
    // True while the app is in the background (minimised, unfocused): time and audio stop.
    virtual bool Backgrounded() const { return false; }
    virtual void Render(Engine& /*engine*/) {}
    // A scene was loaded in this frame and draws in the next.
    virtual void SceneLoaded(Engine& /*engine*/) {}
    virtual bool SaveScreenshot(const std::string& /*path*/) { return false; }
    // Draws the current frame into `out` (RGBA, rows top to bottom). False without a renderer.
    virtual bool CaptureFrame(Image& /*out*/) { return false; }
    // Seconds of a monotonic real clock.
    virtual double Now() const;
    // Seconds the last frame waited to keep to 60 a second (not work: frame timing leaves it out).
    virtual double pacingWait() const { return 0; }

    // The last frame's painting: bytes handed to textures (or to the window), and draw calls.
    virtual long long uploadedBytes() const { return 0; }
    virtual int drawCalls() const { return 0; }
    // Audio: returns a voice handle (>= 0) or -1.
    virtual int PlaySound(const AudioSource& /*src*/) { return -1; }
    virtual void StopSound(int /*voice*/) {}
    virtual bool IsPlaying(int /*voice*/) const { return false; }
    virtual void SetMuted(bool /*muted*/) {}
    // The player switched the sound off (true) or on; independent of SetMuted.
    virtual void SetSoundOff(bool /*off*/) {}

    virtual void SetFullScreen(bool /*on*/) {}
    virtual void SetOrientation(const std::string& /*orientation*/) {}
    virtual void SetCursorVisible(bool /*on*/) {}
    // Opens a vetted link with the system (no shell). False if the system refused.
    virtual bool OpenURL(const std::string& /*url*/) { return false; }
    // A picture the game will draw later outside any scene file, at `scale` world units per
    // picture unit: made ready on the side where the backend can.
    virtual void PrepareArt(const std::string& /*sprite*/, float /*scale*/) {}
    virtual void ScreenSize(int& w, int& h) const {
        w = 1280;
        h = 800;
    }
    // Without a window: draw at this size from now on (a replay of a window that was resized).
    virtual void ResizeOffscreen(int /*w*/, int /*h*/) {}
};

}  // namespace sw

#pragma once
// The desktop backend on SDL2: a resizable window (or none when headless), the software
// compositor's frame presented through an SDL renderer, SDL_mixer audio, mouse and first-finger
// input, Escape and the Android back key, and background pause.
#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/BackendFactory.h"
#include "platform/Input.h"
#include "platform/render/Canvas.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace sw {

class AppLifecycle;
class AudioMixer;
class GpuPainter;
class PictureMaker;
class PictureStore;
class ScenePreparer;
class SceneRenderer;
class SpriteCache;
class TextCache;

class SdlBackend : public Backend {
public:
    explicit SdlBackend(BackendOptions options);
    ~SdlBackend() override;

    bool Init(Engine& engine) override;
    void PollEvents(InputState& in, bool& quit) override;
    bool Backgrounded() const override;
    void Render(Engine& engine) override;
    void SceneLoaded(Engine& engine) override;
    void PrepareArt(const std::string& sprite, float scale) override;
    bool SaveScreenshot(const std::string& path) override;
    bool CaptureFrame(Image& out) override;

    int PlaySound(const AudioSource& src) override;
    void StopSound(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetMuted(bool muted) override;
    void SetSoundOff(bool off) override;

    void SetFullScreen(bool on) override;
    void SetOrientation(const std::string& orientation) override;
    void SetCursorVisible(bool on) override;
    bool OpenURL(const std::string& url) override;
    void ScreenSize(int& w, int& h) const override;
    void ResizeOffscreen(int w, int h) override;
    double pacingWait() const override { return pacingWait_; }
    long long uploadedBytes() const override { return uploaded_; }
    int drawCalls() const override { return drawCalls_; }
    // Whether frames are painted through the GPU.
    const GpuPainter* gpuPainter() const { return gpu_.get(); }
    // Paints the current frame with both painters from one list (exact sizes): the agreement
    // check. False without a GPU painter.
    bool CaptureBoth(Image& cpu, Image& gpu);

private:
    void HandleEvent(const SDL_Event& e, InputState& in, bool& quit);
    void Present();
    void PresentToSurface();
    void ToPixels(float wx, float wy, InputState& in) const;
    void PrepareNextScene(Engine& engine);
    void LogPictureNotes();
    bool StartGpu(Engine& engine, bool wanted);
    void ResetDevice();

    BackendOptions options_;
    Engine* engine_ = nullptr;
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    SDL_Surface* frameSurface_ = nullptr;  // the canvas seen as a surface (window-surface presenting)
    int frameW_ = 0, frameH_ = 0;
    bool vsync_ = false;
    double lastPresent_ = 0;
    double pacingWait_ = 0;
    std::unique_ptr<PictureStore> pictures_;
    std::unique_ptr<PictureMaker> maker_;
    std::vector<std::pair<std::string, float>> art_;  // drawn outside scene files
    std::unique_ptr<ScenePreparer> preparer_;         // windowed only
    std::string shownScene_;                          // the scene whose successor is being prepared
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<GpuPainter> gpu_;  // null: the compositor paints
    SDL_Window* hidden_ = nullptr;     // a headless GPU painter's window, never shown
    long long uploaded_ = 0;
    int drawCalls_ = 0;
    std::unique_ptr<AudioMixer> audio_;
    bool adMuted_ = false, soundOff_ = false;
    Canvas canvas_;
    bool windowAway_ = false;                  // unfocused or minimised (main thread)
    std::unique_ptr<AppLifecycle> lifecycle_;  // what the system says about the app's life
    bool focusLost_ = false, minimised_ = false;
    bool audioPaused_ = false;
    long long finger_ = -1;  // the finger that acts as the pointer
};

}  // namespace sw

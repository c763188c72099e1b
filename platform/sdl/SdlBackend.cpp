#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/ImageEncode.h"
#include "platform/sdl/AppLifecycle.h"
#include "platform/sdl/AudioMixer.h"
#include "platform/sdl/GpuPainter.h"
#include "platform/sdl/PictureMaker.h"
#include "platform/sdl/PictureStore.h"
#include "platform/sdl/ScenePreparer.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/SurfaceRaster.h"
#include "platform/sdl/TextCache.h"

namespace sw {

namespace {

// Frames are composed on the CPU, so a GPU only adds vsync. Without one, a GL renderer would
// be a software rasteriser costing ~90 MB and ~100 ms at launch just to copy a picture, so the
// window's own surface is used instead. SDL_RENDER_DRIVER still decides when it is set.
bool PresentWithRenderer() {
#ifdef __ANDROID__
    return true;
#else
    if (const char* d = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return std::string(d) != "software";
#ifdef __linux__
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec);
#else
    return true;
#endif
#endif
}

// A renderer drawing on a GPU, not on a rasteriser of the CPU (Mesa's llvmpipe, softpipe).
bool HardwareRenderer(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) return false;
#ifdef __ANDROID__
    return true;
#else
    std::string name = info.name ? info.name : "";
    if (name.rfind("opengl", 0) != 0) return name != "software";
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* what = get ? get(0x1F01) : nullptr;  // GL_RENDERER
    if (!what) return false;
    std::string s(reinterpret_cast<const char*>(what));
    return s.find("llvmpipe") == std::string::npos && s.find("softpipe") == std::string::npos &&
           s.find("Software") == std::string::npos;
#endif
}

const char* OrientationHint(const std::string& o) {
    if (o == "LandscapeLeft") return "LandscapeLeft";
    if (o == "LandscapeRight") return "LandscapeRight";
    if (o == "Portrait") return "Portrait";
    if (o == "PortraitUpsideDown") return "PortraitUpsideDown";
    return nullptr;
}

}  // namespace

SdlBackend::SdlBackend(BackendOptions options) : options_(std::move(options)) {}

SdlBackend::~SdlBackend() {
    lifecycle_.reset();
    preparer_.reset();
    gpu_.reset();
    if (sprites_) sprites_->SetMaker(nullptr);
    maker_.reset();
    scene_.reset();
    text_.reset();
    sprites_.reset();
    audio_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (frameSurface_) SDL_FreeSurface(frameSurface_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (hidden_) SDL_DestroyWindow(hidden_);
    if (video_ || hidden_) {
        SDL_SetEventFilter(nullptr, nullptr);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool SdlBackend::Init(Engine& engine) {
    engine_ = &engine;
    auto log = [&engine](const std::string& s) { engine.Log(s); };
    pictures_ = std::make_unique<PictureStore>(options_.pictureDir);
    sprites_ = std::make_unique<SpriteCache>(engine.content(), log);
    sprites_->SetStore(pictures_.get());
    text_ = std::make_unique<TextCache>(engine.content(), log);
    scene_ = std::make_unique<SceneRenderer>(*sprites_, *text_);
    audio_ = std::make_unique<AudioMixer>(engine.content(), log, [&engine] { return double(engine.time()); });
    canvas_.Resize(std::max(1, options_.width), std::max(1, options_.height));
    const AppLifecycle::Parts parts{audio_, maker_, preparer_, pictures_, sprites_, text_};
    const std::string& want = options_.renderer;
    auto named = [&](const std::string& painter, const std::string& driver) {
        if (!want.empty()) engine.Log("painter: " + painter + " (" + driver + ")");
    };
    if (options_.headless) {
        // No window, no device: frames are drawn on request, by the compositor unless the
        // GPU is asked for (into a texture of a window never shown). The system's word still
        // arrives.
        lifecycle_ = std::make_unique<AppLifecycle>(engine, parts, true);
        if (want == "gpu") {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
                engine.Log(std::string("no display: ") + SDL_GetError());
                return false;
            }
            hidden_ = SDL_CreateWindow("Slimeworks", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
            renderer_ = hidden_ ? SDL_CreateRenderer(hidden_, -1,
                                                     SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                                : nullptr;
            if (!renderer_) {
                engine.Log(std::string("no GPU renderer: ") + SDL_GetError());
                return false;
            }
            gpu_ = std::make_unique<GpuPainter>(renderer_, true);
            named("gpu", gpu_->driver());
        } else {
            named("cpu", "offscreen");
        }
        return true;
    }

    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Fingers are read as fingers; no doubled mouse events from touches and back.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine.Log(std::string("no display: ") + SDL_GetError());
        return false;
    }
    video_ = true;
    lifecycle_ = std::make_unique<AppLifecycle>(engine, parts, false);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __ANDROID__
    flags |= SDL_WINDOW_FULLSCREEN;
#endif
    window_ = SDL_CreateWindow("Slimeworks", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
    if (!window_) {
        engine.Log(std::string("no window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 200);
    if (want == "gpu" || (want != "cpu" && PresentWithRenderer())) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        SDL_RendererInfo info;
        if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
            vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        // The GPU paints when asked to, or on its own when it is a real one.
        if (renderer_ && (want == "gpu" || HardwareRenderer(renderer_)))
            gpu_ = std::make_unique<GpuPainter>(renderer_, false);
        else if (want == "gpu")
            engine.Log(std::string("no GPU renderer: ") + SDL_GetError());
    } else if (want == "cpu" && PresentWithRenderer()) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        SDL_RendererInfo info;
        if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
            vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    if (!renderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(window_)) {
            engine.Log(std::string("no way to draw into the window: ") + SDL_GetError());
            return false;
        }
    }
    if (gpu_) {
        named("gpu", gpu_->driver());
    } else {
        SDL_RendererInfo info;
        named("cpu", renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name
                                                                                          : "window surface");
    }
    audio_->OpenDeviceSoon();
    if (pictures_->enabled()) {
        preparer_ = std::make_unique<ScenePreparer>(engine.content(), *pictures_);
        maker_ = std::make_unique<PictureMaker>(pictures_.get());
        sprites_->SetMaker(maker_.get());
    }
    int w, h;
    ScreenSize(w, h);
    canvas_.Resize(w, h);
    return true;
}

void SdlBackend::ScreenSize(int& w, int& h) const {
    if (renderer_ && !hidden_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) return;
    if (window_) {
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        if (w > 0 && h > 0) return;
    }
    w = canvas_.width();
    h = canvas_.height();
}

void SdlBackend::ResizeOffscreen(int w, int h) {
    if (!window_) canvas_.Resize(std::max(1, w), std::max(1, h));
}

bool SdlBackend::Backgrounded() const {
    return windowAway_ || (lifecycle_ && lifecycle_->away());
}

void SdlBackend::ToPixels(float wx, float wy, InputState& in) const {
    int ww = 1, wh = 1, pw, ph;
    SDL_GetWindowSize(window_, &ww, &wh);
    ScreenSize(pw, ph);
    float sx = float(pw) / float(std::max(1, ww)), sy = float(ph) / float(std::max(1, wh));
    in.pointer = {wx * sx, float(ph) - wy * sy};
}

void SdlBackend::HandleEvent(const SDL_Event& e, InputState& in, bool& quit) {
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focusLost_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focusLost_ = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    scene_->Invalidate();
                    break;
                default:
                    break;
            }
            windowAway_ = focusLost_ || minimised_;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) ToPixels(float(e.motion.x), float(e.motion.y), in);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            ToPixels(float(e.button.x), float(e.button.y), in);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                in.held = true;
                in.pressed = true;
                in.pressPoint = in.pointer;
            } else if (in.held) {
                in.held = false;
                in.released = true;
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = (long long)e.tfinger.fingerId;
            if ((long long)e.tfinger.fingerId != finger_) break;  // only the first finger points
            int pw, ph;
            ScreenSize(pw, ph);
            in.pointer = {e.tfinger.x * float(pw), float(ph) - e.tfinger.y * float(ph)};
            if (e.type == SDL_FINGERDOWN) {
                in.held = true;
                in.pressed = true;
                in.pressPoint = in.pointer;
            } else if (e.type == SDL_FINGERUP) {
                in.held = false;
                in.released = true;
                finger_ = -1;
            }
            break;
        }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            ResetDevice();
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) in.backReleased = true;
            break;
        default:
            break;
    }
}

void SdlBackend::ResetDevice() {
    // Textures are gone with the device (on a phone, after the app comes back): they are made
    // again from the pictures in memory, and the next frame is painted whole.
    if (gpu_) gpu_->ResetDevice();
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    scene_->Invalidate();
}

void SdlBackend::PollEvents(InputState& in, bool& quit) {
    pacingWait_ = 0;  // a frame that presents nothing (a scene load's) waits for nothing
    if (lifecycle_) lifecycle_->Apply();
    if (!video_) {
        if (!hidden_) return;
        // A headless GPU painter still hears of a lost device.
        SDL_Event e;
        SDL_PumpEvents();
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET) > 0)
            ResetDevice();
        return;
    }
    SDL_Event e;
    // In the background nothing runs: sleep until something happens instead of spinning.
    if (Backgrounded() && SDL_WaitEventTimeout(&e, 100)) HandleEvent(e, in, quit);
    while (SDL_PollEvent(&e)) HandleEvent(e, in, quit);
    audio_->Poll();
    bool bg = Backgrounded();
    if (bg != audioPaused_) {
        audio_->SetPaused(bg);
        audioPaused_ = bg;
    }
}

void SdlBackend::Render(Engine& engine) {
    LogPictureNotes();
    if (!video_) {
        scene_->Resolve(engine);
        return;
    }
    int w, h;
    ScreenSize(w, h);
    uploaded_ = 0, drawCalls_ = 0;
    text_->BeginFrame();
    if (gpu_) {
        scene_->Draw(engine, *gpu_, w, h);
    } else {
        canvas_.Resize(w, h);
        scene_->Draw(engine, canvas_);
    }
    Present();
    PrepareNextScene(engine);
}

void SdlBackend::SceneLoaded(Engine& engine) {
    if (!video_) return;
    int w, h;
    ScreenSize(w, h);
    canvas_.Resize(w, h);
    scene_->Warm(engine, h);
}

void SdlBackend::PrepareNextScene(Engine& engine) {
    // Once a scene shows, the art of the one after it in the build list is made ready while
    // the player is busy with this one; so is this scene's own hidden art (popups, overlays).
    if (!preparer_ || engine.sceneName() == shownScene_) return;
    shownScene_ = engine.sceneName();
    float ppu = engine.camera().pixelsPerUnit();
    const auto& list = engine.buildList();
    auto it = std::find(list.begin(), list.end(), shownScene_);
    if (it != list.end() && it + 1 != list.end()) preparer_->Prepare(*(it + 1), ppu, true);
    preparer_->Prepare(shownScene_, ppu);
    // Pictures already in the store cost a look each: the art is asked for at every scene, at
    // the scene's camera.
    std::vector<ScenePreparer::Request> art;
    for (const auto& [sprite, scale] : art_) art.push_back({sprite, scale, false, 0, 0});
    preparer_->PrepareSprites(std::move(art), ppu);
}

void SdlBackend::PrepareArt(const std::string& sprite, float scale) {
    for (const auto& a : art_)
        if (a.first == sprite && a.second == scale) return;
    art_.emplace_back(sprite, scale);
}

void SdlBackend::Present() {
    int w = canvas_.width(), h = canvas_.height();
    // Nothing changed on the canvas: nothing is presented (the window keeps its picture).
    bool changed = scene_->changed();
    if (gpu_) {
        uploaded_ = gpu_->uploadedBytes(), drawCalls_ = gpu_->drawCalls();
        if (changed) SDL_RenderPresent(renderer_);
    } else if (!renderer_) {
        if (changed) PresentToSurface();
    } else if (!frame_ || frameW_ != w || frameH_ != h) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        frameW_ = w, frameH_ = h;
        changed = true;
    }
    if (!gpu_ && renderer_ && frame_ && changed) {
        SDL_UpdateTexture(frame_, nullptr, canvas_.target().pixels.data(), w * 4);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        uploaded_ = (long long)w * h * 4, drawCalls_ = 1;
    }
    if (!vsync_ || !changed) {
        // Without vsync (or without a present to wait on) keep to about 60 frames a second
        // rather than burning a core.
        double now = Now(), wait = 1.0 / 60.0 - (now - lastPresent_);
        if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
        lastPresent_ = Now();
        pacingWait_ = lastPresent_ - now;
    }
}

void SdlBackend::PresentToSurface() {
    SDL_Surface* dst = SDL_GetWindowSurface(window_);  // a new one after a resize
    if (!dst) return;
    Raster& r = canvas_.target();
    // The canvas is opaque: read as the window's own 0RGB layout it is copied row by row
    // instead of converted pixel by pixel.
    const Uint32 format =
        dst->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    if (!frameSurface_ || frameSurface_->pixels != r.pixels.data() || frameSurface_->w != r.width ||
        frameSurface_->h != r.height || frameSurface_->format->format != format) {
        if (frameSurface_) SDL_FreeSurface(frameSurface_);
        frameSurface_ =
            SDL_CreateRGBSurfaceWithFormatFrom(r.pixels.data(), r.width, r.height, 32, r.width * 4, format);
        if (!frameSurface_) return;
        SDL_SetSurfaceBlendMode(frameSurface_, SDL_BLENDMODE_NONE);
    }
    if (scene_->wholeCanvas() || dst->w != r.width || dst->h != r.height) {
        SDL_BlitSurface(frameSurface_, nullptr, dst, nullptr);
        SDL_UpdateWindowSurface(window_);
        uploaded_ = (long long)r.width * r.height * 4, drawCalls_ = 1;
        return;
    }
    // Only the damaged parts are copied and shown.
    SDL_Rect rects[Canvas::kMaxDamage];
    int n = 0;
    for (int i = 0; i < scene_->damageCount(); ++i) {
        const PixelRect& p = scene_->damage()[i];
        rects[n] = {p.x, p.y, p.w, p.h};
        SDL_Rect copy = rects[n];
        SDL_BlitSurface(frameSurface_, &rects[n], dst, &copy);
        uploaded_ += (long long)p.w * p.h * 4;
        ++n;
    }
    drawCalls_ = n;
    SDL_UpdateWindowSurfaceRects(window_, rects, n);
}

bool SdlBackend::CaptureFrame(Image& out) {
    if (!engine_) return false;
    int w, h;
    ScreenSize(w, h);
    if (gpu_) {
        // Read back from the renderer; the window is not shown this picture.
        scene_->Draw(*engine_, *gpu_, w, h, true);
        scene_->Invalidate();
        return gpu_->ReadBack(out);
    }
    canvas_.Resize(w, h);
    scene_->Draw(*engine_, canvas_, true);
    scene_->Invalidate();  // the window has not been shown this picture
    RasterToImage(canvas_.target(), out);
    LogPictureNotes();
    return true;
}

void SdlBackend::LogPictureNotes() {
    // Noted on whichever thread read the picture; the log is the main thread's.
    if (pictures_ && engine_)
        for (const std::string& line : pictures_->TakeNotes()) engine_->Log(line);
}

bool SdlBackend::CaptureBoth(Image& cpu, Image& gpu) {
    if (!engine_ || !gpu_) return false;
    int w, h;
    ScreenSize(w, h);
    scene_->Draw(*engine_, *gpu_, w, h, true);
    scene_->Invalidate();
    if (!gpu_->ReadBack(gpu)) return false;
    // The same list, to the pixel, on the compositor: nothing of the scene is looked at again.
    Canvas canvas;
    canvas.Resize(w, h);
    CpuPainter painter;
    painter.SetCanvas(&canvas);
    DamageTracker none;
    painter.Paint(scene_->commands(), none, true, true);
    return painter.ReadBack(cpu);
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    Image img;
    return CaptureFrame(img) && SavePng(img, path);
}

int SdlBackend::PlaySound(const AudioSource& src) {
    return audio_ ? audio_->Play(src) : -1;
}
void SdlBackend::StopSound(int voice) {
    if (audio_) audio_->Stop(voice);
}
bool SdlBackend::IsPlaying(int voice) const {
    return audio_ && audio_->IsPlaying(voice);
}
void SdlBackend::SetSoundOff(bool off) {
    soundOff_ = off;
    if (audio_) audio_->SetMuted(adMuted_ || soundOff_);
}

void SdlBackend::SetMuted(bool muted) {
    adMuted_ = muted;
    if (audio_) audio_->SetMuted(adMuted_ || soundOff_);
}

void SdlBackend::SetFullScreen(bool on) {
#ifndef __ANDROID__
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#else
    (void)on;  // the app always fills the screen
#endif
}

void SdlBackend::SetOrientation(const std::string& orientation) {
    if (const char* hint = OrientationHint(orientation)) SDL_SetHint(SDL_HINT_ORIENTATIONS, hint);
}

void SdlBackend::SetCursorVisible(bool on) {
    if (video_) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlBackend::OpenURL(const std::string& url) {
    if (!video_) return false;  // headless runs open nothing
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace sw

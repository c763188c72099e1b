#pragma once
#include <memory>
#include <string>

#include "platform/Backend.h"

namespace sw {

struct BackendOptions {
    bool headless = false;  // no window on screen, no audio device
    int width = 1280, height = 800;
    std::string assetsDir = "assets";
    std::string pictureDir;  // rasterised sprites kept between launches (empty: none)
    // "cpu", "gpu" or "auto" (named at start when given); empty: auto, not named.
    std::string renderer;
};

// The desktop backend (SDL2); headless it renders offscreen so screenshots still work.
std::unique_ptr<Backend> CreateBackend(const BackendOptions& options);

}  // namespace sw

namespace sw {
// Where preferences live by default (the platform's per-user data folder).
std::string DefaultPrefPath();
// The assets folder: next to the executable's source tree in development builds.
std::string DefaultAssetsDir();
// Where rasterised sprites are kept between launches (the platform's per-user cache folder).
std::string DefaultPictureDir();
}  // namespace sw

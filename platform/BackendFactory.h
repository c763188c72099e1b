#pragma once
#include <memory>
#include <string>

#include "platform/Backend.h"

namespace sw {

struct BackendOptions {
    bool headless = false;  // no window on screen, no audio device
    int width = 1280, height = 800;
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
// Where rasterised sprites are kept between launches: "DIR/pictures" for a cache folder given
// (--cache DIR); else under the platform's per-user cache folder: XDG_CACHE_HOME, then ~/.cache,
// on a desktop, the app's own cache folder on a device. Empty when there is none.
std::string PictureFolder(const std::string& cacheDir);
}  // namespace sw

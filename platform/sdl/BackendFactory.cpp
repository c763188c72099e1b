/*
 * Builds the SDL backend from the options; the caller owns it.
 */
#include "platform/BackendFactory.h"

#include "platform/sdl/SdlBackend.h"

namespace sw {

std::unique_ptr<Backend> CreateBackend(const BackendOptions& options) {
    return std::make_unique<SdlBackend>(options);
}

}  // namespace sw

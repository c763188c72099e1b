/*
 * Reads whole content entries into strings through SDL's file layer, reporting each outcome as a
 * Got value with a short reason in `why`, and tests for an entry by opening it.
 */
#include "platform/SdlFileContent.h"

#include <SDL.h>

namespace sw {

ContentSource::Got SdlFileContent::ReadEntry(const std::string& name, std::string& out, std::size_t maxBytes,
                                             std::string& why) const {
    SDL_RWops* rw = SDL_RWFromFile(PathOf(name).c_str(), "rb");
    if (!rw) {
        why = "no such file";
        return Got::Missing;
    }
    // A negative size means SDL cannot tell it. This is tested before the cast, since -1 as
    // std::size_t would become a huge number and pass for a file that is too large.
    Sint64 n = SDL_RWsize(rw);
    Got got = Got::Ok;
    if (n < 0) {
        why = "cannot be read";
        got = Got::Damaged;
    } else if (std::size_t(n) > maxBytes) {
        why = "file too large";
        got = Got::TooLarge;
    } else {
        out.resize(std::size_t(n));
        // An empty file skips the read and stays Ok; a read that comes up short counts as damage.
        if (n > 0 && SDL_RWread(rw, out.data(), 1, std::size_t(n)) != std::size_t(n)) {
            why = "cannot be read";
            got = Got::Damaged;
        }
    }
    SDL_RWclose(rw);
    return got;
}

// SDL reads a package's files by name but cannot list them.
std::vector<std::string> SdlFileContent::List(const std::string& /*folder*/) const {
    return {};
}

bool SdlFileContent::HasEntry(const std::string& name) const {
    SDL_RWops* rw = SDL_RWFromFile(PathOf(name).c_str(), "rb");
    if (rw) SDL_RWclose(rw);
    return rw != nullptr;
}

}  // namespace sw

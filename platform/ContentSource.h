#pragma once
// Where the game's content is read from: scenes, sprites, resources, sounds and fonts, by names
// relative to the content's root ("scenes/build.json", "sounds/pour.wav"). Three kinds: a folder
// (FolderContent), a zip archive (ZipContent) and SDL's own file reading (SdlFileContent, the
// application package on a device). Every content read goes through one of these; a name that
// climbs out of the content ("../x", "/etc/x") is never opened. Safe to use from any thread.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_RWops;

namespace sw {

class ContentSource {
public:
    enum class Got { Ok, Missing, TooLarge, Damaged };

    virtual ~ContentSource() = default;
    ContentSource(const ContentSource&) = delete;
    ContentSource& operator=(const ContentSource&) = delete;

    // The whole entry, at most `maxBytes`. On anything but Ok, `why` says what went wrong
    // ("no such file", ...). A damaged entry is also kept as the content's damage (below).
    Got Read(const std::string& name, std::string& out, std::size_t maxBytes, std::string& why) const;
    bool Exists(const std::string& name) const;
    // The names of the files directly in `folder` ("scenes"), for messages that say what there
    // is; empty where the kind cannot list (a device's package).
    virtual std::vector<std::string> List(const std::string& folder) const = 0;
    // The entry's bytes as SDL_RWops (freed with SDL_RWclose); nullptr with `why` otherwise.
    SDL_RWops* OpenRW(const std::string& name, std::size_t maxBytes, std::string& why) const;

    // The entry as messages name it: "assets/scenes/a.json" in a folder, "game.zip: scenes/a.json"
    // in an archive.
    virtual std::string Label(const std::string& name) const = 0;

    // The first damaged entry any reader met, as a message naming the content and the entry;
    // empty while none was met. A run stops on it (exit 2): the content itself is broken.
    bool damaged() const { return damaged_.load(std::memory_order_acquire); }
    std::string damage() const;

    // A relative name inside the content: no empty or "." or ".." part, no leading '/', no '\'.
    static bool SafeName(const std::string& name);
    // `where` is a folder or a .zip archive. Null, with one line naming the archive (and the
    // entry at fault) in `error`, when an archive cannot be used.
    static std::unique_ptr<ContentSource> Open(const std::string& where, std::string& error);
    // This build's own content: SDL's reading of the package on a device; on a desktop the
    // "assets" folder here, else the source tree's.
    static std::unique_ptr<ContentSource> Default();

protected:
    ContentSource() = default;
    virtual Got ReadEntry(const std::string& name, std::string& out, std::size_t maxBytes,
                          std::string& why) const = 0;
    virtual bool HasEntry(const std::string& name) const = 0;

private:
    mutable std::mutex damageMutex_;
    mutable std::string damage_;
    mutable std::atomic<bool> damaged_{false};
};

}  // namespace sw

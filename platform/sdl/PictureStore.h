#pragma once
// Rasterised sprites kept on disk between launches, keyed by the document's content and the
// picture's pixel size, so a scene's art is read back in a millisecond or two instead of
// rasterised again (a full-screen background takes 40-70 ms). Safe to use from any thread:
// a picture is written to a temporary file and renamed into place, so a reader sees it whole
// or not at all. A stored file that fails its checks is deleted (and made again by whoever
// asked for it), never drawn. An empty folder keeps nothing.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/Raster.h"

namespace sw {

class PictureStore {
public:
    // Opening the folder trims it: beyond `capBytes` the pictures used longest ago go first,
    // down to three quarters of it, so pictures of old art and old window sizes never pile up
    // on a phone. Temporary files left by a killed run go too. Only files named as the store
    // names its own are looked at: anything else in the folder is left alone.
    static constexpr std::uintmax_t kDefaultCap = 160u << 20;
    explicit PictureStore(std::string folder, std::uintmax_t capBytes = kDefaultCap);
    bool enabled() const { return !folder_.empty(); }
    bool Has(std::uint64_t content, int w, int h) const;
    // False when the picture is not kept, or its file is damaged: then the file is deleted,
    // `out` is left empty and a line for the log is noted. A picture held in memory is handed
    // over (and no longer held).
    bool Read(std::uint64_t content, int w, int h, Raster& out, bool& opaque) const;
    // Holds a picture in memory for the scene about to show, so its first frame reads nothing
    // from disk; up to kHeldBytes, the rest stays on disk only.
    static constexpr std::size_t kHeldBytes = 32u << 20;
    void Hold(std::uint64_t content, int w, int h, Raster picture, bool opaque) const;
    // Lets go of every picture held and not taken.
    void LetGo() const;
    std::size_t heldBytes() const;
    // Kept under the size asked for (w x h); the picture may be a pixel smaller.
    void Write(std::uint64_t content, int w, int h, const Raster& picture, bool opaque) const;
    // The lines noted since the last call (damaged files deleted), for the main thread's log;
    // one per file.
    std::vector<std::string> TakeNotes() const;

private:
    std::string FileOf(std::uint64_t content, int w, int h) const;
    void Trim(std::uintmax_t capBytes) const;
    bool ReadFile(const std::string& file, int w, int h, Raster& out, bool& opaque) const;
    void Discard(const std::string& file, unsigned long long inode, const std::string& why) const;
    std::string folder_;
    struct Held {
        Raster picture;
        bool opaque;
    };
    mutable std::mutex heldMutex_;
    mutable std::unordered_map<std::string, Held> held_;  // by file name
    mutable std::size_t heldBytes_ = 0;
    mutable std::mutex notesMutex_;
    mutable std::vector<std::string> notes_;
    mutable std::unordered_set<std::string> discarded_;  // noted once each
};

}  // namespace sw

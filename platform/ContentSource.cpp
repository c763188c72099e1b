/*
 * Checks names, reads whole entries into memory and remembers the first damaged one, leaving the
 * storage itself to the subclass hooks ReadEntry and HasEntry. Read is the common path: OpenRW
 * goes through it and then wraps the bytes in an SDL stream that owns them. Open and Default
 * choose which kind of source to create. The damage record is shared between threads, so a mutex
 * guards its text and an atomic flag announces it.
 */
#include "platform/ContentSource.h"

#include <SDL.h>
#include <sys/stat.h>

#include <new>

#include "platform/FolderContent.h"
#include "platform/SdlFileContent.h"
#include "platform/ZipContent.h"

namespace sw {

namespace {

bool EndsWithZip(const std::string& s) {
    // Without this check, size() - 4 would wrap around for a shorter name.
    if (s.size() < 4) return false;
    std::string tail = s.substr(s.size() - 4);
    for (auto& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".zip";
}

// SDL_RWops over bytes it owns, so a reader can close it like a file.
struct OwnedBytes {
    std::string bytes;
    std::size_t at = 0;
};

OwnedBytes* Bytes(SDL_RWops* rw) {
    return static_cast<OwnedBytes*>(rw->hidden.unknown.data1);
}

Sint64 SizeOf(SDL_RWops* rw) {
    return Sint64(Bytes(rw)->bytes.size());
}

// A position equal to the size is allowed, as end of data. In a 100-byte entry, seeking to 100
// works, while 101 sets the SDL error, returns -1 and leaves the position unchanged.
Sint64 SeekIn(SDL_RWops* rw, Sint64 offset, int whence) {
    OwnedBytes* b = Bytes(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(b->at) : Sint64(b->bytes.size());
    Sint64 to = base + offset;
    if (to < 0 || to > Sint64(b->bytes.size())) return SDL_SetError("seek outside the entry");
    b->at = std::size_t(to);
    return to;
}

std::size_t ReadFrom(SDL_RWops* rw, void* out, std::size_t size, std::size_t count) {
    OwnedBytes* b = Bytes(rw);
    // Also keeps the division below from dividing by zero.
    if (size == 0) return 0;
    // Only whole items are read: with 10 bytes left, size 4 and count 5 give 2 items and leave 2
    // bytes unread. SeekIn keeps the position within the data, so the subtraction cannot wrap.
    std::size_t n = std::min(count, (b->bytes.size() - b->at) / size);
    SDL_memcpy(out, b->bytes.data() + b->at, n * size);
    b->at += n * size;
    return n;
}

std::size_t NoWrite(SDL_RWops*, const void*, std::size_t, std::size_t) {
    SDL_SetError("content is read-only");
    return 0;
}

// Frees both the bytes and the stream structure, so the stream must not be used after closing.
int CloseBytes(SDL_RWops* rw) {
    delete Bytes(rw);
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

ContentSource::Got ContentSource::Read(const std::string& name, std::string& out, std::size_t maxBytes,
                                       std::string& why) const {
    // An unsafe name is refused before any subclass sees it, and counts as missing, not as damage.
    if (!SafeName(name)) {
        why = "not a name inside the content";
        return Got::Missing;
    }
    Got got = ReadEntry(name, out, maxBytes, why);
    if (got == Got::Damaged) {
        std::lock_guard<std::mutex> lock(damageMutex_);
        // Later damage does not replace the first message.
        if (damage_.empty()) damage_ = Label(name) + ": " + why;
        // Stored after the text: a thread that sees damaged() return true will find the message in
        // place.
        damaged_.store(true, std::memory_order_release);
    }
    // Callers never see part of an entry after a failure.
    if (got != Got::Ok) out.clear();
    return got;
}

bool ContentSource::Exists(const std::string& name) const {
    return SafeName(name) && HasEntry(name);
}

SDL_RWops* ContentSource::OpenRW(const std::string& name, std::size_t maxBytes, std::string& why) const {
    // Held here until the stream takes over, so the early returns below free the bytes.
    auto owned = std::make_unique<OwnedBytes>();
    if (Read(name, owned->bytes, maxBytes, why) != Got::Ok) return nullptr;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        why = SDL_GetError();
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = SizeOf;
    rw->seek = SeekIn;
    rw->read = ReadFrom;
    rw->write = NoWrite;
    rw->close = CloseBytes;
    // From here CloseBytes is responsible for deleting the bytes.
    rw->hidden.unknown.data1 = owned.release();
    return rw;
}

std::string ContentSource::damage() const {
    std::lock_guard<std::mutex> lock(damageMutex_);
    return damage_;
}

// Checks each part between slashes, so "scenes/a.json" passes, while "a//b" and "a/" fail on an
// empty part and "a/../b" on its middle one.
bool ContentSource::SafeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = name.find('/', start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

std::unique_ptr<ContentSource> ContentSource::Open(const std::string& where, std::string& error) {
    if (EndsWithZip(where)) return ZipContent::Open(where, error);
    // A folder is not checked here, and `error` stays untouched.
    return std::make_unique<FolderContent>(where);
}

std::unique_ptr<ContentSource> ContentSource::Default() {
#ifdef __ANDROID__
    // The package's assets folder is SDL's root for relative names.
    return std::make_unique<SdlFileContent>("");
#else
    struct stat st;
    // Looks for the scenes folder inside, so an unrelated "assets" folder without one does not
    // hide the source tree's.
    if (stat("assets/scenes", &st) == 0) return std::make_unique<FolderContent>("assets");
    std::string dev = std::string(SW_SOURCE_DIR) + "/assets";
    if (stat((dev + "/scenes").c_str(), &st) == 0) return std::make_unique<FolderContent>(dev);
    return std::make_unique<FolderContent>("assets");
#endif
}

}  // namespace sw

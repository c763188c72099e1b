#include "platform/sdl/PictureStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace sw {

namespace {

constexpr std::uint32_t kMagic = 0x58505753u;  // "SWPX"
// 2: pixels as runs and literal stretches (flat art is mostly runs: a tenth of the bytes).
// 3: the header names its word count and a checksum of itself and the words.
constexpr std::uint32_t kVersion = 3;
// The top bit of a word tells a run from a literal stretch, which leaves 31 bits for the count.
constexpr std::uint32_t kRun = 0x80000000u;

struct Header {
    std::uint32_t magic, version, width, height, opaque, words, checkLo, checkHi;
};

// 64-bit FNV-1a over whole words: each step is a bijection, so any one changed word changes
// the result, and it costs one multiply a word (the packed words are read back in a ms or two).
std::uint64_t Checksum(const Header& hd, const std::uint32_t* words, std::size_t n) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint32_t v) { h = (h ^ v) * 1099511628211ull; };
    const std::uint32_t fields[] = {hd.magic, hd.version, hd.width, hd.height, hd.opaque, hd.words};
    for (std::uint32_t v : fields) mix(v);
    for (std::size_t i = 0; i < n; ++i) mix(words[i]);
    return h;
}

// A run is a word (kRun | count) and the pixel; a literal stretch a word (count) and its pixels.
void Pack(const std::vector<std::uint32_t>& px, std::vector<std::uint32_t>& out) {
    // Pixels A A A A B C become the five words kRun | 4, A, 2, B, C.
    out.clear();
    const std::size_t n = px.size();
    std::size_t i = 0, literal = 0;  // literal: where the pending stretch starts
    auto flush = [&](std::size_t end) {
        if (end > literal) {
            out.push_back(std::uint32_t(end - literal));
            out.insert(out.end(), px.begin() + long(literal), px.begin() + long(end));
        }
    };
    while (i < n) {
        std::size_t j = i + 1;
        while (j < n && px[j] == px[i] && j - i < kRun - 1) ++j;
        // A run costs two words. A pair costs the same inside a literal stretch, and splitting the
        // stretch for it could add another count word, so runs start at three.
        if (j - i >= 3) {
            flush(i);
            out.push_back(kRun | std::uint32_t(j - i));
            out.push_back(px[i]);
            literal = j;
        }
        i = j;
    }
    // Writes the stretch still pending after the last run, if there is one.
    flush(n);
}

// False unless the words fill exactly `n` pixels.
bool Unpack(const std::uint32_t* w, std::size_t words, std::uint32_t* px, std::size_t n) {
    std::size_t k = 0, at = 0;
    while (k < words) {
        std::uint32_t t = w[k++];
        std::size_t count = t & ~kRun;
        // Compared with the room left, so at never passes n and the sum cannot overflow. Pack
        // writes no zero counts, so one means damaged data.
        if (count == 0 || count > n - at) return false;
        if (t & kRun) {
            if (k >= words) return false;
            std::fill(px + at, px + at + count, w[k++]);
        } else {
            if (count > words - k) return false;
            std::copy(w + k, w + k + count, px + at);
            k += count;
        }
        at += count;
    }
    return at == n;
}

bool DigitsThen(const std::string& s, std::size_t& at, char end) {
    const std::size_t from = at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    return at > from && at < s.size() && s[at++] == end;
}

// "<16 hex digits>-<w>x<h>.px", and its temporaries "<that>.<pid>.<serial>.tmp": the names the
// store gives its own files (FileOf, Write).
enum class Kind { Other, Picture, Temporary };
Kind KindOf(const std::string& name) {
    if (name.size() < 16 + 6) return Kind::Other;
    for (std::size_t i = 0; i < 16; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])) ||
            std::isupper(static_cast<unsigned char>(name[i])))
            return Kind::Other;
    std::size_t at = 16;
    if (name[at++] != '-' || !DigitsThen(name, at, 'x') || !DigitsThen(name, at, '.')) return Kind::Other;
    if (name.compare(at, std::string::npos, "px") == 0) return Kind::Picture;
    if (name.compare(at, 3, "px.") != 0) return Kind::Other;
    at += 3;
    if (!DigitsThen(name, at, '.') || !DigitsThen(name, at, '.')) return Kind::Other;
    return name.compare(at, std::string::npos, "tmp") == 0 ? Kind::Temporary : Kind::Other;
}

bool ReadAll(int fd, void* into, std::size_t bytes) {
    auto* p = static_cast<char*>(into);
    while (bytes > 0) {
        ssize_t n = ::read(fd, p, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        bytes -= std::size_t(n);
    }
    return true;
}

bool WriteAll(int fd, const void* from, std::size_t bytes) {
    const auto* p = static_cast<const char*>(from);
    while (bytes > 0) {
        ssize_t n = ::write(fd, p, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        bytes -= std::size_t(n);
    }
    return true;
}

// A new file of our own, never through a link planted at its name.
int CreateFresh(const std::string& path) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path.c_str(), kFlags, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0) fd = ::open(path.c_str(), kFlags, 0600);
    return fd;
}

}  // namespace

PictureStore::PictureStore(std::string folder, std::uintmax_t capBytes) : folder_(std::move(folder)) {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec)
        folder_.clear();
    else
        Trim(capBytes);
}

void PictureStore::Trim(std::uintmax_t capBytes) const {
    namespace fs = std::filesystem;
    struct Kept {
        fs::path path;
        fs::file_time_type used;
        std::uintmax_t bytes;
    };
    std::vector<Kept> kept;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        if (!fs::is_regular_file(it->symlink_status(fe))) continue;
        const fs::path& p = it->path();
        const Kind kind = KindOf(p.filename().string());
        if (kind == Kind::Temporary) {
            fs::remove(p, fe);
            continue;
        }
        if (kind != Kind::Picture) continue;
        Kept k{p, it->last_write_time(fe), it->file_size(fe)};
        if (fe) continue;
        total += k.bytes;
        kept.push_back(std::move(k));
    }
    if (total <= capBytes) return;
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    for (const Kept& k : kept) {
        if (total <= capBytes / 4 * 3) break;
        std::error_code fe;
        if (fs::remove(k.path, fe)) total -= k.bytes;
    }
}

std::string PictureStore::FileOf(std::uint64_t content, int w, int h) const {
    // Content 0xab at 64 by 32 gives "00000000000000ab-64x32.px" in the folder. The same string is
    // the key for held pictures.
    return fmt::format("{}/{:016x}-{}x{}.px", folder_, content, w, h);
}

bool PictureStore::Has(std::uint64_t content, int w, int h) const {
    if (!enabled()) return false;
    {
        std::lock_guard<std::mutex> lock(heldMutex_);
        if (held_.count(FileOf(content, w, h))) return true;
    }
    std::error_code ec;
    return std::filesystem::exists(FileOf(content, w, h), ec);
}

bool PictureStore::Read(std::uint64_t content, int w, int h, Raster& out, bool& opaque) const {
    if (!enabled()) return false;
    const std::string file = FileOf(content, w, h);
    {
        std::lock_guard<std::mutex> lock(heldMutex_);
        if (auto it = held_.find(file); it != held_.end()) {
            out = std::move(it->second.picture);
            opaque = it->second.opaque;
            heldBytes_ -= out.bytes();
            held_.erase(it);
            return true;
        }
    }
    if (!ReadFile(file, w, h, out, opaque)) {
        out = Raster{};  // nothing of a damaged file is drawn or kept
        return false;
    }
    // Used now: the trim keeps what is read most recently.
    std::error_code ec;
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
    return true;
}

bool PictureStore::ReadFile(const std::string& file, int w, int h, Raster& out, bool& opaque) const {
    // Non-blocking and not through a link: a FIFO or a device at a picture's name cannot hold
    // the frame, and only a regular file is read.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) Discard(file, 0, std::strerror(errno));
        return false;
    }
    struct stat st {};
    const char* why = nullptr;
    Header hd{};
    // The magic and the version first: a picture of another build's format (however short) is
    // made again without a word.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else if (std::size_t(st.st_size) < 2 * sizeof(std::uint32_t) ||
               !ReadAll(fd, &hd, 2 * sizeof(std::uint32_t))) {
        why = "cut short";
    } else if (hd.magic != kMagic) {
        why = "not a stored picture";
    } else if (hd.version != kVersion) {
        ::close(fd);
        Discard(file, std::uint64_t(st.st_ino), "");
        return false;
    } else if (std::size_t(st.st_size) < sizeof hd ||
               !ReadAll(fd, &hd.width, sizeof hd - 2 * sizeof(std::uint32_t))) {
        why = "cut short";
    } else if (hd.width < 1 || hd.height < 1 || hd.width > std::uint32_t(w) || hd.height > std::uint32_t(h)) {
        why = "size out of bounds";
    } else if (hd.words > 2 * std::uint64_t(hd.width) * hd.height) {
        // Packed, a picture never takes more words than twice its pixels.
        why = "too many words";
    } else if (std::uint64_t(st.st_size) != sizeof hd + std::uint64_t(hd.words) * sizeof(std::uint32_t)) {
        why = std::uint64_t(st.st_size) < sizeof hd + std::uint64_t(hd.words) * 4 ? "cut short"
                                                                                  : "trailing bytes";
    }
    if (!why) {
        const std::size_t n = std::size_t(hd.width) * hd.height;
        thread_local std::vector<std::uint32_t> words;
        words.resize(hd.words);
        if (!ReadAll(fd, words.data(), words.size() * sizeof(std::uint32_t))) {
            why = "cut short";
        } else if (Checksum(hd, words.data(), words.size()) !=
                   (std::uint64_t(hd.checkHi) << 32 | hd.checkLo)) {
            why = "checksum mismatch";
        } else {
            out.width = int(hd.width);
            out.height = int(hd.height);
            out.pixels.resize(n);
            if (!Unpack(words.data(), words.size(), out.pixels.data(), n)) why = "bad packing";
            opaque = hd.opaque != 0;
        }
        if (words.capacity() > (1u << 20)) std::vector<std::uint32_t>().swap(words);
    }
    ::close(fd);
    if (why) Discard(file, std::uint64_t(st.st_ino), why);
    return !why;
}

// Deletes a damaged file (unless a writer has renamed a new one into its place meanwhile) and
// notes it once; an empty `why` deletes without a note.
void PictureStore::Discard(const std::string& file, unsigned long long inode, const std::string& why) const {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && (inode == 0 || st.st_ino == inode)) ::unlink(file.c_str());
    if (why.empty()) return;
    std::lock_guard<std::mutex> lock(notesMutex_);
    if (discarded_.insert(file).second)
        notes_.push_back(
            fmt::format("pictures: deleted the damaged stored picture {} ({}); it is made again", file, why));
}

std::vector<std::string> PictureStore::TakeNotes() const {
    std::lock_guard<std::mutex> lock(notesMutex_);
    return std::exchange(notes_, {});
}

void PictureStore::Write(std::uint64_t content, int w, int h, const Raster& picture, bool opaque) const {
    if (!enabled() || !picture.valid()) return;
    static std::atomic<unsigned> serial{0};
    std::string file = FileOf(content, w, h);
    std::string tmp = fmt::format("{}.{}.{}.tmp", file, long(getpid()), serial++);
    std::vector<std::uint32_t> words;  // written on the workers: no buffer kept
    Pack(picture.pixels, words);
    Header hd{kMagic,
              kVersion,
              std::uint32_t(picture.width),
              std::uint32_t(picture.height),
              opaque ? 1u : 0u,
              std::uint32_t(words.size()),
              0,
              0};
    const std::uint64_t check = Checksum(hd, words.data(), words.size());
    hd.checkLo = std::uint32_t(check);
    hd.checkHi = std::uint32_t(check >> 32);
    int fd = CreateFresh(tmp);
    if (fd < 0) return;
    bool ok =
        WriteAll(fd, &hd, sizeof hd) && WriteAll(fd, words.data(), words.size() * sizeof(std::uint32_t));
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(tmp.c_str(), file.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    if (ok) {
        // A picture made again after a damaged one may be noted again when it is damaged again.
        std::lock_guard<std::mutex> lock(notesMutex_);
        discarded_.erase(file);
    }
}

}  // namespace sw

namespace sw {

void PictureStore::Hold(std::uint64_t content, int w, int h, Raster picture, bool opaque) const {
    if (!enabled() || !picture.valid()) return;
    std::lock_guard<std::mutex> lock(heldMutex_);
    // Over the limit the new picture is dropped without notice, and those already held stay.
    if (heldBytes_ + picture.bytes() > kHeldBytes) return;
    auto [it, added] = held_.try_emplace(FileOf(content, w, h));
    if (!added) return;
    // Counted before the move below, which empties picture.
    heldBytes_ += picture.bytes();
    it->second = {std::move(picture), opaque};
}

// Held pictures that nobody has read are discarded, not written to disk.
void PictureStore::LetGo() const {
    std::lock_guard<std::mutex> lock(heldMutex_);
    held_.clear();
    heldBytes_ = 0;
}

std::size_t PictureStore::heldBytes() const {
    std::lock_guard<std::mutex> lock(heldMutex_);
    return heldBytes_;
}

}  // namespace sw

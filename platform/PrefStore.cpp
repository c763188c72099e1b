#include "platform/PrefStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/LogText.h"

// File layout, all integers little-endian:
//   "SWPF"  u32 format version  u32 entry count
//   count x { u32 key length, key bytes, i32 value }
//   u32 CRC-32 of every byte before it
// Keys are length-prefixed, so any byte string (newlines, NULs) round-trips.

namespace sw {
namespace {

constexpr char kMagic[4] = {'S', 'W', 'P', 'F'};
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kMaxFileSize = 16u << 20;  // far above any real store; guards the read

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto kCrcTable = MakeCrcTable();

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

std::uint32_t GetU32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]))
             << (8 * i);
    return v;
}

std::string Errno(int err) {
    return std::strerror(err);
}

enum class ReadResult { Ok, Missing, Damaged };

ReadResult ReadFile(const std::string& path, std::string& bytes, std::string& why) {
    // Non-blocking, so that a FIFO or a device in its place cannot hold the start-up; only a
    // regular file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        why = "cannot open: " + Errno(errno);
        return ReadResult::Damaged;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return ReadResult::Damaged;
    }
    bytes.clear();
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = "cannot read: " + Errno(errno);
            ::close(fd);
            return ReadResult::Damaged;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
        if (bytes.size() > kMaxFileSize) {
            why = "too large";
            ::close(fd);
            return ReadResult::Damaged;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

// mkdir -p; errno is set on failure.
bool MakeDirs(const std::string& dir) {
    for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos != dir.size() && dir[pos] != '/') continue;
        std::string part = dir.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) == 0) continue;
        if (errno != EEXIST) return false;
        struct stat st {};
        if (::stat(part.c_str(), &st) != 0) return false;
        if (!S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            return false;
        }
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

PrefStore::PrefStore(std::string dir, LogFn log, PrefStoreFiles* files)
    : dir_(std::move(dir)), log_(std::move(log)), files_(files ? files : &PrefStoreFiles::Real()) {
    if (dir_.empty()) return;  // memory only
    while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
    if (!MakeDirs(dir_)) {
        Log("prefs: cannot use the preference directory " + dir_ + ": " + Errno(errno) +
            "; values are kept in memory only");
        writeFailed_ = true;
        return;
    }
    persistent_ = true;
    Lock();
    Load();
    NoteNewest();
    Unlock();
}

PrefStore::~PrefStore() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::uint32_t PrefStore::Checksum(const char* data, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = kCrcTable[(c ^ static_cast<unsigned char>(data[i])) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

int PrefStore::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool PrefStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void PrefStore::SetInt(const std::string& key, int value) {
    auto it = values_.find(key);
    // Already on disk, unless another game has written since.
    if (it != values_.end() && it->second == value && persistent_ && NewestUnchanged()) return;
    values_[key] = value;
    unsaved_.insert(key);
    if (!dir_.empty()) Save();
}

bool PrefStore::Flush() {
    if (dir_.empty() || persistent_) return true;
    return Save();
}

void PrefStore::DeleteAll() {
    values_.clear();
    unsaved_.clear();
    cleared_ = true;
    if (!dir_.empty()) Save();
}

const std::string& PrefStore::directory() const {
    return dir_;
}
bool PrefStore::persistent() const {
    return persistent_;
}
const std::map<std::string, int>& PrefStore::values() const {
    return values_;
}

std::string PrefStore::Encode(const std::map<std::string, int>& values) {
    std::string out(kMagic, sizeof kMagic);
    PutU32(out, kFormatVersion);
    PutU32(out, static_cast<std::uint32_t>(values.size()));
    for (const auto& [key, value] : values) {
        PutU32(out, static_cast<std::uint32_t>(key.size()));
        out += key;
        PutU32(out, static_cast<std::uint32_t>(value));
    }
    PutU32(out, Checksum(out.data(), out.size()));
    return out;
}

bool PrefStore::Decode(const std::string& bytes, std::map<std::string, int>& out, std::string& why) {
    if (bytes.size() < kHeaderSize + 4) {
        why = bytes.empty() ? "empty file" : "truncated";
        return false;
    }
    const std::size_t body = bytes.size() - 4;
    if (Checksum(bytes.data(), body) != GetU32(bytes, body)) {
        why = "checksum mismatch";
        return false;
    }
    if (bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) {
        why = "not a preference file";
        return false;
    }
    if (std::uint32_t v = GetU32(bytes, 4); v != kFormatVersion) {
        why = "unsupported format version " + std::to_string(v);
        return false;
    }
    const std::uint32_t count = GetU32(bytes, 8);
    std::map<std::string, int> parsed;
    std::size_t at = kHeaderSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (body - at < 4) {
            why = "entry past the end";
            return false;
        }
        const std::size_t len = GetU32(bytes, at);
        at += 4;
        if (body - at < len || body - at - len < 4) {
            why = "entry past the end";
            return false;
        }
        std::string key = bytes.substr(at, len);
        at += len;
        const int value = static_cast<int>(GetU32(bytes, at));
        at += 4;
        if (!parsed.emplace(std::move(key), value).second) {
            why = "duplicate key";
            return false;
        }
    }
    if (at != body) {
        why = "trailing bytes";
        return false;
    }
    out = std::move(parsed);
    return true;
}

void PrefStore::Load() {
    const std::string cur = PathOf(kCurrentFile);
    const std::string prev = PathOf(kPreviousFile);
    std::string bytes, curWhy, prevWhy;

    ReadResult curState = ReadFile(cur, bytes, curWhy);
    if (curState == ReadResult::Ok && Decode(bytes, values_, curWhy)) {
        currentValid_ = true;
        return;
    }
    if (curState == ReadResult::Ok) curState = ReadResult::Damaged;

    ReadResult prevState = ReadFile(prev, bytes, prevWhy);
    if (prevState == ReadResult::Ok && Decode(bytes, values_, prevWhy)) {
        // A missing newest file only means a change was cut short between its two renames.
        Log("prefs: " + cur +
            (curState == ReadResult::Missing ? " is missing" : " is damaged (" + curWhy + ")") +
            "; using the previous generation " + prev);
        return;
    }
    if (prevState == ReadResult::Ok) prevState = ReadResult::Damaged;
    if (curState == ReadResult::Missing && prevState == ReadResult::Missing) return;  // first launch

    // Nothing readable: keep the damaged files for inspection and start empty.
    const std::string stamp = ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string moved;
    auto setAside = [&](const std::string& path, const std::string& why) {
        std::string target = path + stamp;
        for (int n = 2; Exists(target); ++n) target = path + stamp + "-" + std::to_string(n);
        if (!moved.empty()) moved += ", ";
        if (::rename(path.c_str(), target.c_str()) == 0)
            moved += path + " (" + why + ") as " + target;
        else
            moved += path + " (" + why + ") could not be moved: " + Errno(errno);
    };
    if (curState == ReadResult::Damaged) setAside(cur, curWhy);
    if (prevState == ReadResult::Damaged) setAside(prev, prevWhy);
    Log("prefs: no readable preference file; set aside " + moved + "; starting empty");
}

// One change on disk, under the folder's lock. At every instant "prefs.dat"
// or "prefs.prev" holds the old or the new state, and the loader takes
// "prefs.dat" first:
//   0. read "prefs.dat" again and lay this store's changes over it, so the
//      keys another game wrote since are kept;
//   1. write "prefs.tmp" in full and fsync it (nothing else has changed yet);
//   2. rename "prefs.dat" -> "prefs.prev", fsync the directory
//      (no newest file now; the previous generation is the old state);
//   3. rename "prefs.tmp" -> "prefs.dat", fsync the directory.
// Step 2 is skipped while "prefs.dat" is missing or damaged, so a damaged
// file never replaces a good previous generation.
bool PrefStore::Save() {
    const std::string tmp = PathOf(kTempFile);
    const std::string cur = PathOf(kCurrentFile);
    const char* step = "create directory";
    bool tmpWritten = false;

    bool ok = MakeDirs(dir_);
    if (ok) {
        Lock();
        std::string onDisk, why;
        std::map<std::string, int> merged;
        currentValid_ = ReadFile(cur, onDisk, why) == ReadResult::Ok && Decode(onDisk, merged, why);
        if (currentValid_) {
            if (cleared_) merged.clear();
            for (const std::string& key : unsaved_)
                if (auto it = values_.find(key); it != values_.end()) merged[key] = it->second;
            values_ = std::move(merged);
        }
        step = "write";
        int fd = files_->CreateFresh(tmp);
        ok = fd >= 0;
        if (ok) {
            tmpWritten = true;
            ok = files_->WriteAll(fd, Encode(values_));
            if (ok) {
                step = "fsync";
                ok = files_->Sync(fd);
            }
            int err = errno;
            if (!files_->Close(fd) && ok) {
                step = "close";
                ok = false;
            } else {
                errno = err;
            }
        }
    }
    if (ok && currentValid_) {
        step = "rename to the previous generation";
        ok = files_->Rename(cur, PathOf(kPreviousFile));
        if (ok) {
            currentValid_ = false;
            step = "fsync directory";
            ok = files_->SyncDirectory(dir_);
        }
    }
    if (ok) {
        step = "rename";
        ok = files_->Rename(tmp, cur);
        if (ok) {
            tmpWritten = false;
            currentValid_ = true;
            step = "fsync directory";
            ok = files_->SyncDirectory(dir_);
        }
    }
    if (ok) {
        NoteNewest();
        Unlock();
        unsaved_.clear();
        cleared_ = false;
        writeFailed_ = false;
        persistent_ = true;
        return true;
    }
    const int err = errno;
    if (tmpWritten) files_->Remove(tmp);
    Unlock();
    if (!writeFailed_)
        Log("prefs: cannot write preferences in " + dir_ + " (" + step + "): " + Errno(err) +
            "; values are kept in memory only");
    writeFailed_ = true;
    persistent_ = false;
    return false;
}

// Turns with another game on the same folder; held for one load or one change. A lock file
// that cannot be made (a read-only folder) or is not a regular file leaves the store alone.
void PrefStore::Lock() {
    if (lockFd_ < 0) {
        lockFd_ = ::open(PathOf(kLockFile).c_str(),
                         O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
        struct stat st {};
        if (lockFd_ >= 0 && (::fstat(lockFd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(lockFd_);
            lockFd_ = -1;
        }
    }
    if (lockFd_ >= 0)
        while (::flock(lockFd_, LOCK_EX) != 0 && errno == EINTR) {
        }
}

void PrefStore::Unlock() {
    if (lockFd_ >= 0) ::flock(lockFd_, LOCK_UN);
}

// Every write renames a new file into place, so another writer shows as another file.
PrefStore::Seen PrefStore::Look() const {
    struct stat st {};
    if (::lstat(PathOf(kCurrentFile).c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
            st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

bool PrefStore::NewestUnchanged() const {
    return Look() == seen_;
}

void PrefStore::NoteNewest() {
    seen_ = Look();
}

void PrefStore::Log(const std::string& line) const {
    if (log_) {
        log_(line);
    } else {
        std::fputs(LogText::Safe(line).c_str(), stderr);
        std::fputc('\n', stderr);
    }
}

std::string PrefStore::PathOf(const char* name) const {
    return dir_ + "/" + name;
}

}  // namespace sw

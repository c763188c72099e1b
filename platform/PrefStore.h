#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/PrefStoreFiles.h"

namespace sw {

// Persistent integer values by string key. Every change reaches the disk
// before the call returns, so an unlock the player paid for survives a crash
// or a killed process a moment later. Main thread only. Two games on one
// directory take turns (a lock file) and each change is laid over what the
// other wrote, so neither loses the other's keys.
class PrefStore {
public:
    using LogFn = std::function<void(const std::string&)>;

    // dir: the preference directory (created if missing). An empty dir keeps
    // values in memory only. Without a log function, lines go to stderr.
    // `files` (kept, not owned) does the writing; null: the real file system.
    explicit PrefStore(std::string dir, LogFn log = {}, PrefStoreFiles* files = nullptr);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int GetInt(const std::string& key) const;  // missing key reads 0
    bool HasKey(const std::string& key) const;
    void SetInt(const std::string& key,
                int value);  // durable on disk before it returns (when the dir is writable)
    void DeleteAll();        // durable too
    // Writes the values again when the disk may lack them (the last write failed): the app is
    // being sent away or ended. True when they are on disk (or kept in memory only).
    bool Flush();

    const std::string& directory() const;
    // False for a memory-only store and after a write failure; the values
    // stay in memory and the next change tries the disk again. After a
    // change, values() holds also what another game wrote meanwhile.
    bool persistent() const;
    const std::map<std::string, int>& values() const;

    // File names inside the directory.
    static constexpr const char* kCurrentFile = "prefs.dat";
    static constexpr const char* kPreviousFile = "prefs.prev";
    static constexpr const char* kTempFile = "prefs.tmp";
    static constexpr const char* kLockFile = "prefs.lock";

    // The on-disk form of a set of values, and its strict reader: a damaged
    // buffer yields false and leaves `out` untouched.
    static std::string Encode(const std::map<std::string, int>& values);
    static bool Decode(const std::string& bytes, std::map<std::string, int>& out, std::string& why);
    // The CRC-32 (zlib's) that closes the file, over every byte before it.
    static std::uint32_t Checksum(const char* data, std::size_t n);

private:
    void Load();
    bool Save();
    void Lock();
    void Unlock();
    void Log(const std::string& line) const;
    std::string PathOf(const char* name) const;

    std::string dir_;
    LogFn log_;
    PrefStoreFiles* files_;
    std::map<std::string, int> values_;
    std::set<std::string> unsaved_;  // changed here and not yet on disk
    bool cleared_ = false;           // DeleteAll not yet on disk
    int lockFd_ = -1;
    struct Seen {
        unsigned long long dev = 0, ino = 0;
        long long size = -1, mtimeNs = 0, ctimeNs = 0;
        bool operator==(const Seen&) const = default;
    } seen_;  // "prefs.dat" as this store last read or wrote it
    Seen Look() const;
    bool NewestUnchanged() const;
    void NoteNewest();
    bool persistent_ = false;
    bool currentValid_ = false;  // the file "prefs.dat" holds a state this store read or wrote
    bool writeFailed_ = false;   // the last write failed and was logged
};

}  // namespace sw

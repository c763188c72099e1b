#pragma once
#include <functional>
#include <map>
#include <string>

namespace sw {

// Persistent integer values by string key. Every change reaches the disk
// before the call returns, so an unlock the player paid for survives a crash
// or a killed process a moment later. Main thread only; one store per
// directory.
class PrefStore {
public:
    using LogFn = std::function<void(const std::string&)>;

    // dir: the preference directory (created if missing). An empty dir keeps
    // values in memory only. Without a log function, lines go to stderr.
    explicit PrefStore(std::string dir, LogFn log = {});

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
    // stay in memory and the next change tries the disk again.
    bool persistent() const;
    const std::map<std::string, int>& values() const;

    // File names inside the directory.
    static constexpr const char* kCurrentFile = "prefs.dat";
    static constexpr const char* kPreviousFile = "prefs.prev";
    static constexpr const char* kTempFile = "prefs.tmp";

    // The on-disk form of a set of values, and its strict reader: a damaged
    // buffer yields false and leaves `out` untouched.
    static std::string Encode(const std::map<std::string, int>& values);
    static bool Decode(const std::string& bytes, std::map<std::string, int>& out, std::string& why);

private:
    void Load();
    bool Save();
    void Log(const std::string& line) const;
    std::string PathOf(const char* name) const;

    std::string dir_;
    LogFn log_;
    std::map<std::string, int> values_;
    bool persistent_ = false;
    bool currentValid_ = false;  // the file "prefs.dat" holds a state this store read or wrote
    bool writeFailed_ = false;   // the last write failed and was logged
};

}  // namespace sw

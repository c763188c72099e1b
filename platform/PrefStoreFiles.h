#pragma once
#include <string>

namespace sw {

// The file operations a preference change is made of, in the order their durability rests on.
// The store is given the real ones unless told otherwise; a test hands it its own to see that
// nothing is renamed into place before it has reached the disk.
class PrefStoreFiles {
public:
    virtual ~PrefStoreFiles() = default;
    // A new file of our own at `path`, never through a link someone left there: whatever stands
    // there (a leftover of a cut-short change, a link, a FIFO) is removed first. -1 and errno
    // on failure.
    virtual int CreateFresh(const std::string& path);
    // False and errno when not all of `bytes` was written.
    virtual bool WriteAll(int fd, const std::string& bytes);
    virtual bool Sync(int fd);
    virtual bool Close(int fd);
    virtual bool Rename(const std::string& from, const std::string& to);
    // True also where the file system cannot sync a directory (the renames still stand).
    virtual bool SyncDirectory(const std::string& dir);
    virtual bool Remove(const std::string& path);

    static PrefStoreFiles& Real();
};

}  // namespace sw

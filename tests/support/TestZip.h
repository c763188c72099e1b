#pragma once
// Zip archives made in a test (libzip), and the damage a test does to them.
#include <string>
#include <vector>

namespace swtest {

class TestZip {
public:
    struct Entry {
        std::string name, bytes;
        bool stored = false;  // uncompressed, so its bytes stand in the archive as they are
    };
    // Writes `entries` to a new archive at `path` (replacing any); false if libzip fails.
    static bool Write(const std::string& path, const std::vector<Entry>& entries);
    // Every file under `folder`, named "prefix" + its path relative to the folder.
    static std::vector<Entry> FolderEntries(const std::string& folder, const std::string& prefix = "");
    // Flips one byte in the middle of the first place `needle` stands in the file.
    static bool FlipByteOf(const std::string& path, const std::string& needle);
    // Cuts the file to `keep` bytes.
    static bool Cut(const std::string& path, std::size_t keep);
};

}  // namespace swtest

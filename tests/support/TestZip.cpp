/*
 * Writes zip archives with libzip from entries held in memory or read from a folder, then damages
 * the finished file by flipping a bit or cutting its end. The damaging calls work on plain bytes
 * and know nothing of the zip format.
 */
#include "support/TestZip.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace swtest {

namespace fs = std::filesystem;

namespace {
// A file that can't be opened reads as an empty string, which makes FlipByteOf return false.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}
}  // namespace

bool TestZip::Write(const std::string& path, const std::vector<Entry>& entries) {
    fs::remove(path);
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (const Entry& e : entries) {
        zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t i = src ? zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            // libzip takes over the source only when the add succeeds, so a failed one is freed
            // here; zip_discard then drops the archive unwritten.
            if (src) zip_source_free(src);
            zip_discard(z);
            return false;
        }
        if (e.stored) zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    // The buffers are read when the archive is written, here.
    return zip_close(z) == 0;
}

std::vector<TestZip::Entry> TestZip::FolderEntries(const std::string& folder, const std::string& prefix) {
    std::vector<Entry> out;
    for (auto& f : fs::recursive_directory_iterator(folder))
        if (f.is_regular_file())
            out.push_back({prefix + fs::relative(f.path(), folder).generic_string(), Slurp(f.path()), false});
    // Directory iteration has no fixed order; sorting by name makes the archive order repeatable.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return out;
}

bool TestZip::FlipByteOf(const std::string& path, const std::string& needle) {
    std::string bytes = Slurp(path);
    std::size_t at = bytes.find(needle);
    if (at == std::string::npos || needle.empty()) return false;
    // One bit changes and the length stays: for "abcd" the byte at index 2 turns from 'c' to 'C'.
    // A compressed entry's text wouldn't be found, so the needle should come from a stored one.
    bytes[at + needle.size() / 2] ^= 0x20;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return true;
}

bool TestZip::Cut(const std::string& path, std::size_t keep) {
    std::error_code ec;
    fs::resize_file(path, keep, ec);
    return !ec;
}

}  // namespace swtest

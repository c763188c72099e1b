/*
 * Serves content entries from plain files below folder_. Each call joins the name to that root and
 * asks the file system afresh, so nothing is cached between calls. A read reports its outcome as a
 * code plus a short reason.
 */
#include "platform/FolderContent.h"

#include <filesystem>
#include <fstream>

namespace sw {

ContentSource::Got FolderContent::ReadEntry(const std::string& name, std::string& out, std::size_t maxBytes,
                                            std::string& why) const {
    const std::filesystem::path path = std::filesystem::path(folder_) / name;
    std::error_code ec;
    // A pipe or a device under the folder would hang the read, or never end.
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = "no such file";
        return Got::Missing;
    }
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        why = "cannot be read";
        return Got::Damaged;
    }
    // Checked before the buffer grows, so an oversized file costs no memory; exactly maxBytes
    // still passes.
    if (size > maxBytes) {
        why = "file too large";
        return Got::TooLarge;
    }
    std::ifstream f(path, std::ios::binary);
    out.resize(std::size_t(size));
    // A file that shrank since its size was taken gives a short read and counts as damaged.
    if (!f || !f.read(out.data(), std::streamsize(size))) {
        why = "cannot be read";
        return Got::Damaged;
    }
    return Got::Ok;
}

std::vector<std::string> FolderContent::List(const std::string& folder) const {
    std::vector<std::string> names;
    if (!SafeName(folder)) return names;
    std::error_code ec;
    // A missing folder yields an empty list; an error midway ends the walk.
    for (std::filesystem::directory_iterator it(std::filesystem::path(folder_) / folder, ec), end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    return names;
}

bool FolderContent::HasEntry(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(folder_) / name, ec);
}

}  // namespace sw

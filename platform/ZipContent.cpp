/*
 * Serves content files out of one zip archive through a single libzip handle, which the object
 * owns from Open until its destructor. Open vets the entry names and settles the folder prefix
 * once. ReadEntry, List and HasEntry then put that prefix before the names they get, and each
 * holds the mutex for as long as it uses the handle.
 */
#include "platform/ZipContent.h"

#include <zip.h>

#include <vector>

namespace sw {

namespace {
constexpr const char* kTopFolder = "assets/";
constexpr const char* kBuildList = "scenes/build.json";
}  // namespace

std::unique_ptr<ZipContent> ZipContent::Open(const std::string& archive, std::string& error) {
    int code = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        // The run cannot even find its build list: say so, with libzip's own reason.
        error = archive + ": " + kBuildList +
                ": cannot be read, the archive is cut, damaged or not a zip archive (" +
                zip_error_strerror(&e) + ")";
        zip_error_fini(&e);
        return nullptr;
    }
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        // The stored bytes are checked without any charset conversion. A null name becomes an
        // empty string, since std::string cannot be built from null.
        const char* raw = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        std::string name = raw ? raw : "";
        // Folder entries end in a slash, so "scenes/" is checked as "scenes"; the message below
        // still shows the full name.
        std::string plain = name;
        while (!plain.empty() && plain.back() == '/') plain.pop_back();
        if (!SafeName(plain)) {
            error = archive + ": " + name + ": an entry whose name leaves the content; archive refused";
            // No ZipContent owns the handle yet, so it has to be released by hand here.
            zip_discard(z);
            return nullptr;
        }
    }
    std::string prefix;
    // The root wins: "assets/" is used only when the build list is missing at the root and present
    // under that folder. With neither, the prefix stays empty and Open still succeeds.
    if (zip_name_locate(z, kBuildList, 0) < 0 &&
        zip_name_locate(z, (std::string(kTopFolder) + kBuildList).c_str(), 0) >= 0)
        prefix = kTopFolder;
    return std::unique_ptr<ZipContent>(new ZipContent(archive, z, prefix));
}

ZipContent::~ZipContent() {
    zip_discard(zip_);
}

ContentSource::Got ZipContent::ReadEntry(const std::string& name, std::string& out, std::size_t maxBytes,
                                         std::string& why) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string entry = prefix_ + name;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip_, entry.c_str(), 0, &st) != 0) {
        why = "no such file";
        return Got::Missing;
    }
    if (!(st.valid & ZIP_STAT_SIZE)) {
        why = "damaged entry (no size)";
        return Got::Damaged;
    }
    // Tested before the resize below, so an entry's stated size cannot make the buffer grow past
    // maxBytes.
    if (st.size > maxBytes) {
        why = "file too large";
        return Got::TooLarge;
    }
    zip_file_t* f = zip_fopen_index(zip_, st.index, 0);
    if (!f) {
        why = std::string("damaged entry (") + zip_strerror(zip_) + ")";
        return Got::Damaged;
    }
    out.resize(std::size_t(st.size));
    std::size_t got = 0;
    Got result = Got::Ok;
    // Read on to the end, past the stated size: libzip checks the entry's checksum there.
    for (;;) {
        // Once the buffer is full, one more byte is asked for. With a stated size of 5, the read
        // at got = 5 goes into spill: 0 means a proper end, 1 means the entry is longer than
        // stated. An empty entry starts with this read.
        char spill;
        void* into = got < out.size() ? static_cast<void*>(out.data() + got) : &spill;
        zip_uint64_t room = got < out.size() ? out.size() - got : 1;
        zip_int64_t r = zip_fread(f, into, room);
        if (r < 0) {
            why = std::string("damaged entry (") + zip_file_strerror(f) + ")";
            result = Got::Damaged;
            break;
        }
        if (r == 0) break;
        if (got >= out.size()) {
            why = "damaged entry (longer than its stated size)";
            result = Got::Damaged;
            break;
        }
        got += std::size_t(r);
    }
    zip_fclose(f);
    if (result == Got::Ok && got != out.size()) {
        why = "damaged entry (shorter than its stated size)";
        result = Got::Damaged;
    }
    return result;
}

std::vector<std::string> ZipContent::List(const std::string& folder) const {
    std::vector<std::string> names;
    const std::string dir = prefix_ + folder + "/";
    std::lock_guard<std::mutex> lock(mutex_);
    zip_int64_t n = zip_get_num_entries(zip_, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* entry = zip_get_name(zip_, zip_uint64_t(i), 0);
        if (!entry) continue;
        std::string e = entry;
        // With the prefix "assets/" and the folder "scenes", "assets/scenes/build.json" yields
        // "build.json". "assets/scenes/old/a.json" is skipped for its further slash, and the entry
        // "assets/scenes/" for being no longer than dir.
        if (e.size() > dir.size() && e.compare(0, dir.size(), dir) == 0 &&
            e.find('/', dir.size()) == std::string::npos)
            names.push_back(e.substr(dir.size()));
    }
    return names;
}

bool ZipContent::HasEntry(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return zip_name_locate(zip_, (prefix_ + name).c_str(), 0) >= 0;
}

}  // namespace sw

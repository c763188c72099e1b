#include "platform/sdl/PictureStore.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace sw {

namespace {

constexpr std::uint32_t kMagic = 0x58505753u;  // "SWPX"
constexpr std::uint32_t kVersion = 1;

struct Header {
    std::uint32_t magic, version, width, height, opaque;
};

}  // namespace

PictureStore::PictureStore(std::string folder, std::uintmax_t capBytes) : folder_(std::move(folder)) {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) folder_.clear();
    else Trim(capBytes);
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
        if (!it->is_regular_file(fe)) continue;
        const fs::path& p = it->path();
        if (p.extension() == ".tmp") {
            fs::remove(p, fe);
            continue;
        }
        if (p.extension() != ".px") continue;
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
    {
        std::lock_guard<std::mutex> lock(heldMutex_);
        if (auto it = held_.find(FileOf(content, w, h)); it != held_.end()) {
            out = std::move(it->second.picture);
            opaque = it->second.opaque;
            heldBytes_ -= out.bytes();
            held_.erase(it);
            return true;
        }
    }
    std::FILE* f = std::fopen(FileOf(content, w, h).c_str(), "rb");
    if (!f) return false;
    Header hd{};
    bool ok = std::fread(&hd, sizeof hd, 1, f) == 1 && hd.magic == kMagic && hd.version == kVersion &&
              hd.width >= 1 && hd.height >= 1 && int(hd.width) <= w && int(hd.height) <= h;
    if (ok) {
        out.width = int(hd.width);
        out.height = int(hd.height);
        out.pixels.resize(std::size_t(hd.width) * hd.height);
        ok = std::fread(out.pixels.data(), sizeof(std::uint32_t), out.pixels.size(), f) == out.pixels.size();
        opaque = hd.opaque != 0;
    }
    std::fclose(f);
    if (ok) {
        // Used now: the trim keeps what is read most recently.
        std::error_code ec;
        std::filesystem::last_write_time(FileOf(content, w, h), std::filesystem::file_time_type::clock::now(), ec);
    }
    return ok;
}

void PictureStore::Write(std::uint64_t content, int w, int h, const Raster& picture, bool opaque) const {
    if (!enabled() || !picture.valid()) return;
    static std::atomic<unsigned> serial{0};
    std::string file = FileOf(content, w, h);
    std::string tmp = fmt::format("{}.{}.{}.tmp", file, long(getpid()), serial++);
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return;
    Header hd{kMagic, kVersion, std::uint32_t(picture.width), std::uint32_t(picture.height),
              opaque ? 1u : 0u};
    bool ok = std::fwrite(&hd, sizeof hd, 1, f) == 1 &&
              std::fwrite(picture.pixels.data(), sizeof(std::uint32_t), picture.pixels.size(), f) ==
                  picture.pixels.size();
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, file, ec);
    if (!ok || ec) std::filesystem::remove(tmp, ec);
}

}  // namespace sw

namespace sw {

void PictureStore::Hold(std::uint64_t content, int w, int h, Raster picture, bool opaque) const {
    if (!enabled() || !picture.valid()) return;
    std::lock_guard<std::mutex> lock(heldMutex_);
    if (heldBytes_ + picture.bytes() > kHeldBytes) return;
    auto [it, added] = held_.try_emplace(FileOf(content, w, h));
    if (!added) return;
    heldBytes_ += picture.bytes();
    it->second = {std::move(picture), opaque};
}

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

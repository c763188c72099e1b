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
// 2: pixels as runs and literal stretches (flat art is mostly runs: a tenth of the bytes).
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kRun = 0x80000000u;

struct Header {
    std::uint32_t magic, version, width, height, opaque;
};

// A run is a word (kRun | count) and the pixel; a literal stretch a word (count) and its pixels.
void Pack(const std::vector<std::uint32_t>& px, std::vector<std::uint32_t>& out) {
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
        if (j - i >= 3) {
            flush(i);
            out.push_back(kRun | std::uint32_t(j - i));
            out.push_back(px[i]);
            literal = j;
        }
        i = j;
    }
    flush(n);
}

// False unless the words fill exactly `n` pixels.
bool Unpack(const std::uint32_t* w, std::size_t words, std::uint32_t* px, std::size_t n) {
    std::size_t k = 0, at = 0;
    while (k < words) {
        std::uint32_t t = w[k++];
        std::size_t count = t & ~kRun;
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
        // Packed, a picture never takes more words than twice its pixels.
        const std::size_t n = std::size_t(hd.width) * hd.height;
        long at = std::ftell(f);
        ok = at >= 0 && std::fseek(f, 0, SEEK_END) == 0;
        long end = ok ? std::ftell(f) : -1;
        ok = ok && end >= at && std::fseek(f, at, SEEK_SET) == 0;
        std::size_t count = ok ? std::size_t(end - at) / sizeof(std::uint32_t) : 0;
        ok = ok && count <= 2 * n + 1;
        if (ok) {
            thread_local std::vector<std::uint32_t> words;
            words.resize(count);
            ok = std::fread(words.data(), sizeof(std::uint32_t), count, f) == count;
            out.width = int(hd.width);
            out.height = int(hd.height);
            out.pixels.resize(n);
            ok = ok && Unpack(words.data(), count, out.pixels.data(), n);
            opaque = hd.opaque != 0;
            if (words.capacity() > (1u << 20)) std::vector<std::uint32_t>().swap(words);
        }
    }
    std::fclose(f);
    if (ok) {
        // Used now: the trim keeps what is read most recently.
        std::error_code ec;
        std::filesystem::last_write_time(FileOf(content, w, h), std::filesystem::file_time_type::clock::now(),
                                         ec);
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
    std::vector<std::uint32_t> words;  // written on the workers: no buffer kept
    Pack(picture.pixels, words);
    bool ok = std::fwrite(&hd, sizeof hd, 1, f) == 1 &&
              std::fwrite(words.data(), sizeof(std::uint32_t), words.size(), f) == words.size();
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

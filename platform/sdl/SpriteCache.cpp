#include "platform/sdl/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/ContentSource.h"
#include "platform/Math.h"
#include "platform/sdl/PictureMaker.h"
#include "platform/sdl/PictureStore.h"
#include "platform/sdl/SurfaceRaster.h"
#include "platform/sdl/SvgRaster.h"

namespace sw {

namespace {

constexpr std::size_t kMaxFileBytes = 4u << 20;
constexpr std::size_t kMaxBytes = 64u << 20;  // all rasters together
constexpr long kFramePixels = 200000;         // new sizes per frame (about 10 ms) once a near one exists
constexpr int kMaxSide = kMaxSvgSide;
constexpr float kMaxDeclared = 16384;  // SVG units (164 world units): far beyond any screen
constexpr std::size_t kLevelsPerSprite = 6;
constexpr float kTolerance = 0.04f;             // a picture this close in scale is used as it is
constexpr float kExactTolerance = 1e-4f;        // ... and this close when every size is made now
constexpr std::size_t kKeepPixels = 256 * 256;  // pictures this small are kept while idle
constexpr std::uint64_t kIdleFrames = 300;      // about five seconds

bool EndsWithNoCase(const std::string& s, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

bool AttrNumber(const std::string& tag, const char* name, float& out) {
    std::size_t len = std::strlen(name);
    for (std::size_t p = tag.find(name); p != std::string::npos; p = tag.find(name, p + 1)) {
        if (p == 0 || !std::isspace(static_cast<unsigned char>(tag[p - 1]))) continue;
        std::size_t q = p + len;
        while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
        if (q >= tag.size() || tag[q] != '=') continue;
        ++q;
        while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
        if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return false;
        const char* start = tag.c_str() + q + 1;
        char* end = nullptr;
        float v = std::strtof(start, &end);
        if (end == start || !(v > 0) || !std::isfinite(v)) return false;
        while (*end == ' ') ++end;
        if (*end == '%') return false;
        out = v;
        return true;
    }
    return false;
}

}  // namespace

SpriteCache::SpriteCache(const ContentSource& content, LogFn log) : content_(content), log_(std::move(log)) {}

bool SpriteCache::SvgSize(const std::string& text, float& w, float& h) {
    std::size_t start = text.find("<svg");
    if (start == std::string::npos) return false;
    std::size_t end = text.find('>', start);
    if (end == std::string::npos) return false;
    std::string tag = text.substr(start + 4, end - start - 4);
    if (AttrNumber(tag, "width", w) && AttrNumber(tag, "height", h)) return true;
    std::size_t vb = tag.find("viewBox");
    if (vb == std::string::npos) return false;
    std::size_t q = tag.find_first_of("\"'", vb);
    if (q == std::string::npos) return false;
    const char* p = tag.c_str() + q + 1;
    char* e = nullptr;
    float v[4];
    for (float& f : v) {
        f = std::strtof(p, &e);
        if (e == p) return false;
        p = e;
        while (*p == ' ' || *p == ',') ++p;
    }
    if (!(v[2] > 0) || !(v[3] > 0) || !std::isfinite(v[2]) || !std::isfinite(v[3])) return false;
    w = v[2], h = v[3];
    return true;
}

int SpriteCache::Find(const std::string& path, int hint) {
    if (hint >= 0 && std::size_t(hint) < entries_.size() && entries_[std::size_t(hint)].path == path)
        return entries_[std::size_t(hint)].broken ? -1 : hint;
    auto it = byPath_.find(path);
    int id = it != byPath_.end() ? it->second : Load(path);
    return entries_[std::size_t(id)].broken ? -1 : id;
}

int SpriteCache::Load(const std::string& path) {
    int id = int(entries_.size());
    entries_.emplace_back();
    byPath_[path] = id;
    Entry& e = entries_.back();
    e.path = path;
    std::string why;
    auto fail = [&](const std::string& reason) {
        e.broken = true;
        e.data.reset();
        log_("sprite \"" + path + "\" could not be loaded: " + reason);
        return id;
    };
    std::string data;
    if (content_.Read(path, data, kMaxFileBytes, why) != ContentSource::Got::Ok) return fail(why);
    e.svg = EndsWithNoCase(path, ".svg");
    if (e.svg) {
        float w = 0, h = 0;
        if (data.find("<svg") == std::string::npos) return fail("not an SVG document");
        if (!SvgSize(data, w, h)) return fail("the SVG gives no width and height");
        if (w > kMaxDeclared || h > kMaxDeclared)
            return fail(fmt::format("the SVG's size {:g} x {:g} is beyond {:g}", w, h, kMaxDeclared));
        e.size = {w / 100.0f, h / 100.0f};
        e.hash = ContentHash(data);
        e.data = std::make_shared<const std::string>(std::move(data));
        // Rasterise once now, so a document the reader rejects is reported at once.
        Level probe;
        if (!Rasterise(e, 100.0f * std::min(1.0f, 256.0f / std::max(w, h)), probe))
            return fail("the SVG cannot be drawn");
        probe.lastUsed = frame_;
        bytes_ += probe.raster.bytes();
        e.levels.push_back(std::move(probe));
        return id;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) return fail(std::string("not a picture (") + IMG_GetError() + ")");
    Level l;
    bool ok = SurfaceToRaster(s, l.raster, s->w, s->h);
    SDL_FreeSurface(s);
    if (!ok) return fail("unsupported picture format");
    l.pxPerUnit = 100.0f;
    l.lastUsed = frame_;
    e.size = {float(l.raster.width) / 100.0f, float(l.raster.height) / 100.0f};
    bytes_ += l.raster.bytes();
    e.levels.push_back(std::move(l));
    return id;
}

bool SpriteCache::Rasterise(Entry& e, float pxPerUnit, Level& out) {
    int w, h;
    SvgPictureSize(e.size, pxPerUnit, w, h);
    ++picturesMade_;
    bool rasterised = false;
    if (!StoredOrRasterised(store_, e.hash, *e.data, w, h, out.raster, out.opaque, rasterised)) return false;
    if (rasterised) ++rasterisations_;
    out.pxPerUnit = float(out.raster.width) / e.size.x;
    return true;
}

bool SpriteCache::Opaque(int id, const Raster* picture) const {
    for (const Level& l : entries_[std::size_t(id)].levels)
        if (&l.raster == picture) return l.opaque;
    return false;
}

void SpriteCache::BeginFrame(bool unlimited) {
    ++frame_;
    retired_.clear();
    budget_ = unlimited ? std::numeric_limits<long>::max() : kFramePixels;
    exact_ = unlimited;
    if (frame_ % 60 == 0) Trim();
    if (maker_) Adopt();
}

void SpriteCache::Adopt() {
    made_.clear();
    maker_->Collect(made_);
    for (PictureMaker::Made& m : made_) {
        Entry& e = entries_[std::size_t(m.sprite)];
        e.asked = false;
        if (!m.raster.valid()) continue;
        ++picturesMade_;
        Level l;
        l.pxPerUnit = float(m.raster.width) / e.size.x;
        l.opaque = m.opaque;
        l.raster = std::move(m.raster);
        AddLevel(e, std::move(l));
    }
}

void SpriteCache::AddLevel(Entry& e, Level l) {
    bytes_ += l.raster.bytes();
    l.lastUsed = frame_;
    if (e.levels.size() >= kLevelsPerSprite) {
        auto old = std::min_element(e.levels.begin(), e.levels.end(),
                                    [](const Level& a, const Level& b) { return a.lastUsed < b.lastUsed; });
        bytes_ -= old->raster.bytes();
        Retire(e, old);
    }
    e.levels.push_back(std::move(l));
    // Eviction erases other sizes, possibly of this sprite, moving the new one down the
    // vector; it never takes one used this frame, so the new one is still the last.
    if (bytes_ > kMaxBytes) Evict();
}

std::size_t SpriteCache::DropUnused(int& pictures) {
    const std::size_t before = bytes_;
    for (auto& e : entries_) {
        if (!e.svg) continue;  // a PNG's one picture is decoded at load and has no source kept
        for (auto it = e.levels.begin(); it != e.levels.end();) {
            auto next = std::next(it);
            if (frame_ == 0 || it->lastUsed < frame_) {
                bytes_ -= it->raster.bytes();
                // Freed at the next frame: the list being painted may still point at it.
                Retire(e, it);
                ++pictures;
            }
            it = next;
        }
    }
    return before - bytes_;
}

void SpriteCache::Trim() {
    // Big pictures not drawn for a while (an earlier scene's) go; the small first one of each
    // sprite stays, and a sprite drawn again gets its exact size back at once.
    for (auto& e : entries_) {
        if (!e.svg) continue;
        for (auto it = e.levels.begin(); it != e.levels.end();) {
            auto next = std::next(it);
            bool big = std::size_t(it->raster.width) * std::size_t(it->raster.height) > kKeepPixels;
            if (big && it->lastUsed + kIdleFrames < frame_) {
                bytes_ -= it->raster.bytes();
                Retire(e, it);
            }
            it = next;
        }
    }
}

const Raster* SpriteCache::Get(int id, float pxPerUnit, float& rasterPxPerUnit) {
    Entry& e = entries_[std::size_t(id)];
    if (e.broken || (!e.svg && e.levels.empty())) return nullptr;
    if (!e.svg || (!(pxPerUnit > 0) && !e.levels.empty())) {
        Level& l = e.levels.front();
        l.lastUsed = frame_;
        rasterPxPerUnit = l.pxPerUnit;
        return &l.raster;
    }
    Level* best = nullptr;
    float bestErr = 1e30f;
    for (auto& l : e.levels) {
        float err = std::fabs(l.pxPerUnit / pxPerUnit - 1.0f);
        if (err < bestErr) bestErr = err, best = &l;
    }
    float limit = float(kMaxSide) / std::max(e.size.x, e.size.y);
    bool atLimit = best && pxPerUnit >= limit && best->pxPerUnit >= limit * 0.99f;
    // A size far from every picture made so far is made at once (a scene's first frame); a near
    // miss (a scale being animated) waits for the frame's budget and draws the nearest meanwhile.
    bool far = !best || bestErr > 0.5f;
    // A screenshot shows the frame itself, not which sizes earlier frames happened to make.
    bool wanted = (!best || bestErr > (exact_ ? kExactTolerance : kTolerance)) && !atLimit;
    if (wanted && maker_ && !exact_ && !far) {
        // A scale being animated: the size is made off the frame, on a ladder of sizes about
        // 3 % apart so an animation that comes again finds its pictures made.
        if (!e.asked) {
            float rung = std::min(sw::Exp2(std::round(sw::Log2(pxPerUnit) * 24.0f) / 24.0f), limit);
            int w, h;
            SvgPictureSize(e.size, rung, w, h);
            e.asked = true;
            maker_->Ask({id, e.data, e.hash, w, h});
        }
    } else if (wanted && (far || budget_ > 0)) {
        Level l;
        if (Rasterise(e, pxPerUnit, l)) {
            budget_ -= long(l.raster.width) * l.raster.height;
            AddLevel(e, std::move(l));
            best = &e.levels.back();
        }
    }
    if (!best) return nullptr;
    best->lastUsed = frame_;
    rasterPxPerUnit = best->pxPerUnit;
    return &best->raster;
}

void SpriteCache::Evict() {
    // Drop the least recently used sizes that were not drawn this frame.
    while (bytes_ > kMaxBytes * 3 / 4) {
        Entry* owner = nullptr;
        std::list<Level>::iterator index;
        std::uint64_t oldest = frame_;
        for (auto& e : entries_)
            for (auto it = e.levels.begin(); e.svg && it != e.levels.end(); ++it)
                if (it->lastUsed < oldest) oldest = it->lastUsed, owner = &e, index = it;
        if (!owner) return;
        bytes_ -= index->raster.bytes();
        Retire(*owner, index);
    }
}

void SpriteCache::Retire(Entry& e, std::list<Level>::iterator level) {
    retired_.splice(retired_.end(), e.levels, level);
}

}  // namespace sw

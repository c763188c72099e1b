#include "platform/render/StillPictureCache.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {
constexpr std::size_t kMaxBytes = 24u << 20;
constexpr std::size_t kMaxPictureBytes = 4u << 20;  // larger ones are cheaper to draw directly
constexpr int kKeepFrames = 30;
constexpr std::size_t kSpareEntries = 64;
constexpr std::size_t kSparePictureBytes = 256u << 10;
}  // namespace

void StillPictureCache::Draw(Canvas& canvas, const void* owner, const Raster& img, const SourceRect& src,
                             const Affine2& m, Tint tint) {
    float ix = std::floor(m.ox), iy = std::floor(m.oy);
    Key key{&img, img.width, img.height, src.x0, src.y0,    src.x1,   src.y1,
            m.ux, m.uy,      m.vx,       m.vy,   m.ox - ix, m.oy - iy};
    auto found = entries_.find(owner);
    if (found == entries_.end()) {
        if (!spare_.empty()) {
            Entries::node_type node = std::move(spare_.back());
            spare_.pop_back();
            node.key() = owner;
            node.mapped().key = Key{};
            node.mapped().steady = 0;
            node.mapped().lastFrame = frame_ - 1;
            found = entries_.insert(std::move(node)).position;
        } else {
            found = entries_.try_emplace(owner).first;
        }
    }
    Entry& e = found->second;
    // Frames are counted, not calls: a frame drawn twice (partly, then whole) counts once.
    bool again = e.lastFrame == frame_ && e.steady > 0 && e.key == key;
    e.lastFrame = frame_;
    if (!(e.key == key)) {
        e.key = key;
        e.steady = 0;
        bytes_ -= std::min(bytes_, e.picture.bytes());
        // Emptied but keeping its memory: sprites that stop and go again make no allocation.
        e.picture.width = e.picture.height = 0;
        e.picture.pixels.clear();
    }
    if (!again) ++e.steady;
    if (e.steady >= 2 && !e.picture.valid() && bytes_ < kMaxBytes) {
        // The destination box of the source rectangle, with a pixel for the soft edge.
        float cu[4] = {src.x0, src.x1, src.x1, src.x0}, cv[4] = {src.y0, src.y0, src.y1, src.y1};
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (int i = 0; i < 4; ++i) {
            float x = key.fx + cu[i] * m.ux + cv[i] * m.vx, y = key.fy + cu[i] * m.uy + cv[i] * m.vy;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
            maxY = std::max(maxY, y);
        }
        int x0 = int(std::floor(minX)) - 1, y0 = int(std::floor(minY)) - 1;
        int w = int(std::ceil(maxX)) + 1 - x0, h = int(std::ceil(maxY)) + 1 - y0;
        if (w > 0 && h > 0 && std::size_t(w) * std::size_t(h) * 4 <= kMaxPictureBytes) {
            scratch_.Resize(w, h);
            std::fill(scratch_.target().pixels.begin(), scratch_.target().pixels.end(), 0u);
            Affine2 local = m;
            local.ox = key.fx - float(x0);
            local.oy = key.fy - float(y0);
            scratch_.DrawImage(img, src, local, Tint{}, true);
            std::swap(e.picture, scratch_.target());
            ++picturesMade_;
            e.dx = x0, e.dy = y0;
            made_.push_back({int(ix) + x0, int(iy) + y0, w, h});
            bytes_ += e.picture.bytes();
        }
    }
    if (e.picture.valid()) {
        canvas.Blit(e.picture, {0, 0, e.picture.width, e.picture.height}, int(ix) + e.dx, int(iy) + e.dy,
                    tint);
        return;
    }
    canvas.DrawImage(img, src, m, tint, true);
}

void StillPictureCache::EndFrame() {
    made_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A blinking or briefly hidden sprite keeps its entry: no allocation when it is back.
        if (frame_ - it->second.lastFrame > kKeepFrames) {
            Entry& e = it->second;
            bytes_ -= std::min(bytes_, e.picture.bytes());
            e.picture.width = e.picture.height = 0;
            e.picture.pixels.clear();
            // Small pictures keep their memory for the next owner; big ones give it back.
            if (e.picture.pixels.capacity() * 4 > kSparePictureBytes)
                std::vector<std::uint32_t>().swap(e.picture.pixels);
            auto next = std::next(it);
            if (spare_.capacity() < kSpareEntries) spare_.reserve(kSpareEntries);
            if (spare_.size() < kSpareEntries)
                spare_.push_back(entries_.extract(it));
            else
                entries_.erase(it);
            it = next;
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace sw

#pragma once
// What changed on screen since the last frame. Each drawn thing is marked with a key (its
// component), a signature of everything that decides its pixels, and the box it covers; the
// boxes of things that appeared, went or changed, before and after, are the damage, kept as a
// few disjoint rectangles. Nothing changed: nothing needs drawing or presenting.
#include <cstdint>
#include <vector>

#include "platform/render/Canvas.h"

namespace sw {

class DamageTracker {
public:
    void Begin() { now_.clear(); }
    void Mark(const void* key, std::uint64_t signature, PixelRect box) {
        now_.push_back({key, signature, box});
    }
    // Compares this frame's marks with the last frame's; false when nothing changed. `full`
    // damages the whole view. Damage over most of the view becomes the whole view.
    bool Finish(bool full, PixelRect view);
    // After Finish: `r` is damaged too (a picture redrawn in its place).
    void Extend(PixelRect r) {
        if (!whole_) Add(r);
    }
    const PixelRect* parts() const { return parts_; }
    int count() const { return count_; }
    bool whole() const { return whole_; }

private:
    struct Entry {
        const void* key;
        std::uint64_t signature;
        PixelRect box;
    };
    void Add(PixelRect r);
    std::vector<Entry> now_, before_;
    PixelRect view_;
    PixelRect parts_[Canvas::kMaxDamage];
    int count_ = 0;
    bool whole_ = false;
};

}  // namespace sw

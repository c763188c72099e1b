/*
 * Turns the marks of two frames into a few rectangles to redraw. Finish sorts the new marks by
 * key, walks them beside the previous ones, still sorted from the last call, and hands boxes to
 * Add, which clips them to the view and merges them into the parts. The new marks then take the
 * place of the previous ones, so an unchanged thing must still be marked every frame or it counts
 * as gone.
 */
#include "platform/render/DamageTracker.h"

#include <algorithm>

namespace sw {

namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
    // Strict comparisons: parts that only share an edge, such as x 0..10 and 10..20, stay
    // separate.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

long Area(const PixelRect& r) {
    return long(r.w) * long(r.h);
}

}  // namespace

void DamageTracker::Add(PixelRect r) {
    int x0 = std::max(r.x, view_.x), y0 = std::max(r.y, view_.y);
    int x1 = std::min(r.x + r.w, view_.x + view_.w), y1 = std::min(r.y + r.h, view_.y + view_.h);
    if (x1 <= x0 || y1 <= y0) return;
    r = {x0, y0, x1 - x0, y1 - y0};
    for (;;) {
        // Parts stay disjoint: a rectangle meeting one swallows it and is looked at again.
        int hit = -1;
        for (int i = 0; i < count_ && hit < 0; ++i)
            if (Overlap(parts_[i], r)) hit = i;
        // With every slot taken, r joins the part whose bounding box grows least, which frees a
        // slot for the write after the loop. The loop ends because each merge removes a part.
        if (hit < 0 && count_ == Canvas::kMaxDamage) {
            long best = 0;
            for (int i = 0; i < count_; ++i) {
                long grow = Area(Union(parts_[i], r)) - Area(parts_[i]);
                if (hit < 0 || grow < best) hit = i, best = grow;
            }
        }
        if (hit < 0) break;
        r = Union(r, parts_[hit]);
        parts_[hit] = parts_[--count_];
    }
    parts_[count_++] = r;
}

bool DamageTracker::Finish(bool full, PixelRect view) {
    view_ = view;
    count_ = 0;
    whole_ = full;
    std::sort(now_.begin(), now_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    if (!full) {
        // Both lists are sorted by key: walk them side by side.
        std::size_t i = 0, j = 0;
        while (i < now_.size() || j < before_.size()) {
            if (j == before_.size() || (i < now_.size() && now_[i].key < before_[j].key)) {
                Add(now_[i++].box);
            } else if (i == now_.size() || before_[j].key < now_[i].key) {
                Add(before_[j++].box);
            } else {
                if (now_[i].signature != before_[j].signature) {
                    Add(now_[i].box);
                    Add(before_[j].box);
                }
                ++i, ++j;
            }
        }
        // Parts are disjoint, so the sum counts no pixel twice. In a 100 by 100 view, 6000 damaged
        // pixels stay as parts and 6001 become the whole view.
        long area = 0;
        for (int k = 0; k < count_; ++k) area += Area(parts_[k]);
        // Most of the view: drawing it whole costs no more and presents in one piece.
        if (area * 5 > Area(view) * 3) whole_ = true;
    }
    if (whole_) {
        count_ = 1;
        parts_[0] = view;
    }
    now_.swap(before_);
    return count_ > 0;
}

}  // namespace sw

/*
 * Reduces two pictures to one verdict record. Compare marks, pixel by pixel, where the colours lie
 * further apart than a threshold, then slides a 3 x 3 window over the marks. Thin lines of
 * difference therefore raise only the share, while solid patches raise the block count. Describe
 * turns the record into text for a test's message.
 */
#include "gpu/PictureAgreement.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace swtest {

Agreement Compare(const sw::Image& a, const sw::Image& b) {
    Agreement r;
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) {
        r.sizesMatch = false;
        return r;
    }
    int w = a.width, h = a.height;
    std::vector<std::uint8_t> far(std::size_t(w) * std::size_t(h));
    long off = 0;
    for (std::size_t i = 0; i < far.size(); ++i) {
        int d = 0;
        // Alpha is left out: two pixels that differ in the fourth byte alone count as equal.
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c])));
        r.worst = std::max(r.worst, d);
        if (d > Agreement::kChannel) ++off;
        far[i] = d > Agreement::kBlock;
    }
    r.share = far.empty() ? 0 : double(off) / double(far.size());
    // Windows overlap and each one counts, so a wholly differing 4 x 4 patch gives 4 blocks. A
    // picture under 3 pixels either way has none.
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx)
                    all = far[std::size_t(y + dy) * std::size_t(w) + std::size_t(x + dx)];
            if (!all) continue;
            if (r.blocks++ == 0) r.blockX = x, r.blockY = y;
        }
    return r;
}

std::string Agreement::Describe() const {
    if (!sizesMatch) return "the pictures differ in size";
    return "share " + std::to_string(share) + " (limit " + std::to_string(kShare) + "), worst " +
           std::to_string(worst) + ", wholly differing 3x3 blocks " + std::to_string(blocks) +
           (blocks ? " (first at " + std::to_string(blockX) + ", " + std::to_string(blockY) + ")" : "");
}

}  // namespace swtest

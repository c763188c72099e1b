#pragma once
// How far two pictures of one frame may differ when two painters made them. Filtering and
// blending differ in their last bits and at edges (the compositor softens a picture's border
// over one texel, the GPU cuts it; the GPU's bilinear weights are 8-bit): those differences
// lie on lines one or two pixels wide. A missing, moved, mis-tinted or mis-clipped object
// differs over an area, so any 3 x 3 block that differs wholly fails, and so does a share of
// differing pixels past what edges give. Measured: a channel is off by at most 4 in most
// gallery moments (pictures made at their drawn size are copied texel for texel by both),
// by up to about 110 on 0.1 % of the end screen's pixels (a turned slime's rim), and on 1.1 %
// of the small mesh fixture, which is mostly edge. A tint off by a tenth (25) over 3 x 3
// pixels fails.
#include <cstdint>
#include <string>

#include "platform/Image.h"

namespace swtest {

struct Agreement {
    double share = 0;              // of pixels with a channel off by more than kChannel
    int worst = 0;                 // the largest difference of a channel
    int blocks = 0;                // 3 x 3 blocks off by more than kBlock in every pixel
    int blockX = -1, blockY = -1;  // the first such block
    bool sizesMatch = true;
    static constexpr int kChannel = 24;
    static constexpr int kBlock = 24;
    static constexpr double kShare = 0.02;
    bool ok() const { return sizesMatch && blocks == 0 && share <= kShare; }
    std::string Describe() const;
};

Agreement Compare(const sw::Image& a, const sw::Image& b);

}  // namespace swtest

#pragma once
// Turned or scaled sprites that hold still (a tilted decoration, a button at rest) are
// resampled once into a picture of their own and then copied texel for texel each frame.
// A sprite still moving, turning or scaling is drawn directly, as before.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/Canvas.h"

namespace sw {

class StillPictureCache {
public:
    // Draws `img` through `m` for `owner` (a component): from the prepared picture when the
    // owner drew the same picture the same way in the previous frame.
    void Draw(Canvas& canvas, const void* owner, const Raster& img, const SourceRect& src, const Affine2& m,
              Tint tint);
    // Forgets owners that have not drawn for half a second.
    void EndFrame();
    std::size_t bytes() const { return bytes_; }
    int picturesMade() const { return picturesMade_; }
    // Where the pictures made this frame were drawn (the rest of the canvas saw no change).
    const std::vector<PixelRect>& madeThisFrame() const { return made_; }

private:
    struct Key {
        const Raster* image;
        int w, h;
        float x0, y0, x1, y1, ux, uy, vx, vy, fx, fy;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        int steady = 0;  // frames in a row with this key
        Raster picture;
        int dx = 0, dy = 0;  // picture's top left relative to the whole-pixel origin
        int lastFrame = 0;
    };
    using Entries = std::unordered_map<const void*, Entry>;
    Entries entries_;
    // Entries of owners gone a while, kept for owners to come: a sprite that blinks on for a
    // frame now and then makes no allocation.
    std::vector<Entries::node_type> spare_;
    Canvas scratch_;
    int frame_ = 0;
    std::size_t bytes_ = 0;
    int picturesMade_ = 0;
    std::vector<PixelRect> made_;
};

}  // namespace sw

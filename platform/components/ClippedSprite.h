#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

struct ClipRect {
    float x = 0, y = 0, width = 1, height = 1;  // fractions of the sprite
    bool operator==(const ClipRect&) const = default;
};

// A sprite drawn only inside its clip rectangle (fractions of the sprite, from its left and bottom).
class ClippedSprite : public Component {
public:
    std::string sprite;
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
    ClipRect clipRect;
    int textureCache = -1;
};

}  // namespace sw

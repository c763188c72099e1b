#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

// The sprite toolkit's own sprite: colour and sorting order; `tiled` repeats the picture
// over `dimensions` (world units).
class ToolkitSprite : public Component {
public:
    std::string sprite;
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
    bool tiled = false;
    Vec2 dimensions{1, 1};
    int textureCache = -1;
};

}  // namespace sw

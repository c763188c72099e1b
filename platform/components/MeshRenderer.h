#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

// Draws the object's mesh with per-vertex lighting (a key light from the upper left and a
// glossy highlight).
class MeshRenderer : public Component {
public:
    Color color{1, 1, 1, 1};
    float gloss = 0.6f;
    int sortingOrder = 0;
};

}  // namespace sw

#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

struct Material;

// A sprite (an SVG or PNG under assets/) drawn centred on the object, 100 sprite pixels
// per world unit, tinted by `color`. Shown and hidden through the colour's alpha.
class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
    bool flipX = false;
    // Optional shared material (by name): its texture offset scrolls the sprite's picture.
    std::string material;
    Material* sharedMaterial() const;
    int textureCache = -1;  // backend's handle, -1 until first drawn
};

}  // namespace sw

#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

// A line of text drawn with the game's font, centred on the object unless aligned otherwise.
class TextLabel : public Component {
public:
    std::string text;
    float size = 0.5f;  // cap height in world units
    Color color{1, 1, 1, 1};
    Color outlineColor{0.16f, 0.12f, 0.25f, 1};
    float outline = 0.0f;          // outline width in world units, 0 for none
    std::string align = "center";  // left, center, right
    std::string font;              // empty: the game's default font
    int sortingOrder = 100;
    bool bold = true;
    int textureCache = -1;
    std::string cachedText;  // what the cached texture shows
};

}  // namespace sw

#pragma once
#include <string>

#include "platform/Math.h"

namespace sw {

// A material shared by every renderer that names it. Persistent for the process.
struct Material {
    std::string name;
    Vec2 mainTextureOffset{0, 0};
    static Material& Get(const std::string& name);
};

}  // namespace sw

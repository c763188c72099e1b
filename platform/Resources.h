#pragma once
// Pictures that code loads by path at run time. They live under assets/resources/, apart
// from the sprites scenes name, so that a path can be built from a number:
//   Resources::LoadSprite("SlimeColor/SlimeColor2")  ->  "resources/SlimeColor/SlimeColor2.svg"
#include <string>

namespace sw {

class SceneObject;

class Resources {
public:
    static constexpr const char* kFolder = "resources/";

    // The asset path of the resource `path` (an SVG, else a PNG), ready for a renderer's
    // `sprite`; empty when there is no such resource, which is a content error.
    static std::string LoadSprite(const std::string& path);
    // Puts the sprite on the object's sprite renderer; false if it has none or `sprite` is empty.
    static bool SetSprite(SceneObject* o, const std::string& sprite);
};

}  // namespace sw

/*
 * Probes the content source for a picture under the resources folder and puts sprite paths on
 * renderers; a failed lookup returns an empty string, which the setter refuses.
 */
#include "platform/Resources.h"

#include "platform/ContentSource.h"
#include "platform/Engine.h"
#include "platform/components/SpriteRenderer.h"

namespace sw {

std::string Resources::LoadSprite(const std::string& path) {
    Engine& e = Engine::Get();
    // Paths are built by code, but they must still stay inside the resources folder.
    bool inside = !path.empty() && path[0] != '/' && path.find("..") == std::string::npos;
    if (inside) {
        // The order decides: when both files exist the .svg wins, and .png is not looked at.
        for (const char* ext : {".svg", ".png"}) {
            std::string rel = std::string(kFolder) + path + ext;
            if (e.content().Exists(rel)) return rel;
        }
    }
    e.ContentError("scene " + e.sceneName() + ": no sprite resource \"" + path + "\" under assets/" +
                   kFolder);
    return {};
}

bool Resources::SetSprite(SceneObject* o, const std::string& sprite) {
    auto* r = o ? o->GetComponent<SpriteRenderer>() : nullptr;
    if (!r || sprite.empty()) return false;
    r->sprite = sprite;
    return true;
}

}  // namespace sw

/*
 * Start records the material's texture offset, Update replaces it every frame from game time, and
 * OnDisable writes the recorded one back. The material is shared, so without that last step the
 * scrolled offset would stay on it.
 */
#include "interaction/bgScrollling.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/components/Material.h"
#include "platform/components/ParticleSystem.h"
#include "platform/components/SpriteRenderer.h"

SW_COMPONENT(bgScrollling) {
    t.field("speed", &bgScrollling::speed).field("savedOffset", &bgScrollling::savedOffset);
}

namespace {
// Shortest text that reads back as the same float ("0.5", "0.25", "0").
std::string FloatText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

// Looked up afresh on each call; null when the renderer or its material is missing, which callers
// must check.
sw::Material* bgScrollling::material() const {
    auto* r = object().GetComponent<sw::SpriteRenderer>();
    return r ? r->sharedMaterial() : nullptr;
}

void bgScrollling::Start() {
    if (sw::Material* m = material()) {
        savedOffset = m->mainTextureOffset;
        saved_ = true;
    }
    for (const char* name : {"collision", "partical1"}) {
        sw::SceneObject* o = sw::FindObject(name);
        auto* ps = o ? o->GetComponent<sw::ParticleSystem>() : nullptr;
        if (!ps) continue;
        ps->sortingOrder = 50;
        ps->Play();
    }
}

void bgScrollling::Update() {
    float x = std::fmod(sw::Time::time() * speed, 1.0f);
    // fmod keeps the sign of its first argument, so a negative speed can give -0.25; adding 1
    // makes it 0.75 and keeps the offset in [0, 1).
    if (x < 0) x += 1.0f;
    if (x >= 1.0f) x = 0;  // a tiny negative remainder rounds up to 1
    sw::Log("X1 :" + FloatText(x));
    if (sw::Material* m = material()) m->mainTextureOffset = {x, 0};
}

void bgScrollling::OnDisable() {
    if (!saved_) return;
    if (sw::Material* m = material()) m->mainTextureOffset = savedOffset;
}

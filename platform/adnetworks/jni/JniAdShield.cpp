#include "platform/adnetworks/jni/JniAdShield.h"

#include "platform/Engine.h"
#include "platform/adnetworks/AdScreenCover.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"

namespace sw::ads {

namespace {
constexpr const char* kName = "AdNetworkShield";
int g_depth = 0;
}  // namespace

void JniAdShield::Raise() {
    AdScreenCover::Begin();
    if (g_depth++ > 0 || !Engine::Exists()) return;
    Engine& e = Engine::Get();
    SceneObject* o = e.CreateObject(kName);
    Camera& cam = e.camera();
    float s = cam.orthographicSize / 5.0f;
    o->setLocalPosition({cam.position.x, cam.position.y, 0});
    o->setLocalScale({10 * s, 10 * s, 1});
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->sprite = "sprites/ads/shade.svg";
    sprite->sortingOrder = 30000;
    sprite->color = {1, 1, 1, 0};  // the network draws the ad; here only presses are taken
    o->AddComponent<BoxCollider>()->size = {1.8f, 1.2f, 1};
    e.DontDestroyOnLoad(o);
}

void JniAdShield::Lower() {
    AdScreenCover::End();
    if (g_depth == 0 || --g_depth > 0 || !Engine::Exists()) return;
    // Found by name: the engine may have removed it already (shutdown).
    if (SceneObject* o = Engine::Get().FindObject(kName)) Engine::Get().Destroy(o);
}

}  // namespace sw::ads

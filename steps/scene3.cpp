#include "steps/scene3.h"

#include <string>

#include "platform/Api.h"
#include "platform/Registry.h"

scene3* scene3::instance = nullptr;

namespace {
constexpr int kFirstLockedColour = 2;
constexpr int kLastColour = 6;
constexpr int kUnlockedValue = 2;
}  // namespace

void scene3::Awake() {
    instance = this;
}

void scene3::Start() {
    unlock();
}

void scene3::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void scene3::unlock() {
    for (int n = kFirstLockedColour; n <= kLastColour; ++n) {
        if (sw::App::GetPref("ID" + std::to_string(n)) != kUnlockedValue) continue;
        std::size_t i = std::size_t(n - kFirstLockedColour);
        if (i < lockImages.size() && lockImages[i]) sw::SetSpriteColor(lockImages[i], off);
    }
}

SW_COMPONENT(scene3) {
    t.field("lockImages", &scene3::lockImages).field("off", &scene3::off).method("unlock", &scene3::unlock);
}

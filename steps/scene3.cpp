#include "steps/scene3.h"

#include "core/PrefKeys.h"
#include "platform/Api.h"
#include "platform/Registry.h"

scene3* scene3::instance = nullptr;

namespace {
constexpr int kFirstLockedColour = 2;
constexpr int kLastColour = 6;
}  // namespace

scene3::scene3() : StepController(3) {
    instance = this;
}

scene3::~scene3() {
    if (instance == this) instance = nullptr;
}

void scene3::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void scene3::StepStart() {
    unlock();
}

void scene3::unlock() {
    for (int n = kFirstLockedColour; n <= kLastColour; ++n) {
        if (!PrefKeys::IsColourUnlocked(n)) continue;
        std::size_t i = std::size_t(n - kFirstLockedColour);
        if (i < lockImages.size() && lockImages[i]) sw::SetSpriteColor(lockImages[i], off);
    }
}

SW_COMPONENT(scene3) {
    DescribeStep(t);
    t.field("lockImages", &scene3::lockImages).field("off", &scene3::off).method("unlock", &scene3::unlock);
}

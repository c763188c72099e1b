/*
 * Gates a per-frame bar fill with isOk: Awake sets a timer, MaskMove raises the flag, and Update
 * then widens the clip and finally loads the next scene.
 */
#include "screens/loading.h"

#include "core/CreationSettings.h"
#include "core/SceneTable.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/components/ClippedSprite.h"

void loading::Awake() {
    CreationSettings::Apply();
    isOk = false;
    InvokeLater("MaskMove", WaitSeconds);
}

void loading::MaskMove() {
    isOk = true;
}

void loading::Update() {
    CreationSettings::LockOrientation();
    if (!isOk) return;
    sw::SceneObject* bar = sw::FindObject("bar");
    if (!bar) return;
    auto* clip = bar->GetComponent<sw::ClippedSprite>();
    if (!clip) {
        sw::Engine::Get().ContentError("scene " + sw::Engine::Get().sceneName() +
                                       ": \"bar\" has no clipped sprite");
        // Stops the growth, so the error is reported once and not on every frame.
        isOk = false;
        return;
    }
    float w = clip->clipRect.width;
    // The width is tested before it grows, so the load comes a frame after it passes 1; from 0
    // that takes about 6.7 s (1 / 0.15).
    if (w <= 1) {
        clip->clipRect = {0, 0, w + sw::Time::deltaTime() * GrowPerSecond, 1};
    } else {
        isOk = false;  // the load is asked for once
        sw::LoadScene(SceneTable::Step(1));
    }
}

SW_COMPONENT(loading) {
    t.method("MaskMove", &loading::MaskMove);
}

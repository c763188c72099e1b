/*
 * Keeps a sound switch whose state is the stored preference: Awake reads it to set the app's sound
 * and the sprite, and Toggle stores the opposite value and passes it on to both.
 */
#include "screens/SoundButton.h"

#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/tween/Tween.h"

bool SoundButton::SoundOn() {
    // Any stored value other than 1 counts as sound on.
    return sw::App::GetPref(kPrefKey) != 1;
}

void SoundButton::ApplySaved() {
    sw::App::SetSoundOn(SoundOn());
}

void SoundButton::Awake() {
    ApplySaved();
    Show(SoundOn());
}

void SoundButton::Toggle() {
    bool on = !SoundOn();
    sw::App::SetPref(kPrefKey, on ? 0 : 1);
    sw::App::SetSoundOn(on);
    Show(on);
    // A little pop, so the tap is seen as well as heard (or not heard).
    sw::SceneObject* self = &object();
    sw::Tween::KillAll(self);
    // Without this reset, a tap during a running pop would start the next one from a half-grown
    // scale.
    self->setLocalScale({1, 1, 1});
    sw::Tween::Scale(self, {1.18f, 1.18f, 1}, 0.12f).OnComplete(this, [self] {
        sw::Tween::Scale(self, {1, 1, 1}, 0.18f);
    });
}

void SoundButton::Show(bool on) {
    if (auto* s = object().GetComponent<sw::SpriteRenderer>()) s->sprite = on ? OnSprite : OffSprite;
}

SW_COMPONENT(SoundButton) {
    t.field("OnSprite", &SoundButton::OnSprite)
        .field("OffSprite", &SoundButton::OffSprite)
        .method("Toggle", &SoundButton::Toggle);
}

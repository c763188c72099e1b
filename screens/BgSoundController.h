#pragma once
// Holder of the background music. The first one created lives for the whole process; one
// that a later scene brings removes itself at creation, so the music never restarts. The
// main menu switches its audio source on and the end screen switches it off.
#include "platform/Api.h"
#include "platform/components/AudioSource.h"

class BgSoundController : public sw::Component {
public:
    // The current holder, or nullptr; it creates nothing.
    static BgSoundController* Instance() { return instance; }
    // The holder's audio source, or nullptr when there is no holder.
    static sw::AudioSource* Music();

    void Awake() override;
    void OnDestroy() override;

private:
    static BgSoundController* instance;
};

#pragma once
#include <string>

#include "platform/Component.h"

namespace sw {

// Plays a sound clip (assets/sounds). Enabling it with playOnAwake plays; disabling stops.
class AudioSource : public Component {
public:
    std::string clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnAwake = false;

    void Play();  // from the start
    void Stop();
    bool isPlaying() const;
    int playCount() const { return playCount_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    int channel = -1;  // backend's voice, -1 when silent
    float startedAt = -1;

private:
    int playCount_ = 0;
};

}  // namespace sw

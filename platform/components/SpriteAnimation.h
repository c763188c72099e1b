#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"

namespace sw {

struct SpriteClip {
    std::string name;
    std::vector<std::string> frames;  // sprite paths
    float fps = 12;
    bool loop = true;
};

// Plays named clips of frames on the object's sprite renderer or toolkit sprite.
class SpriteAnimation : public Component {
public:
    std::vector<SpriteClip> clips;
    std::string defaultClip;
    bool playAutomatically = true;

    void Play(const std::string& clip);
    void Play();  // the default clip
    void Stop();
    bool playing() const { return current_ >= 0; }
    const std::string& currentClip() const;

    void Start() override;
    void Update() override;

private:
    void ShowFrame();
    int current_ = -1;
    float clock_ = 0;
};

}  // namespace sw

#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

struct AnimKey {
    float time = 0;
    bool hasPosition = false, hasScale = false, hasRotation = false, hasColor = false;
    Vec3 position;  // local
    Vec3 scale{1, 1, 1};
    float rotation = 0;  // local z, degrees
    Color color;
};

// A keyframed clip of local position, scale, z rotation and colour. Enabling the component
// starts the clip from its first key; a non-looping clip holds its last key.
class Animator : public Component {
public:
    std::vector<AnimKey> keys;
    bool loop = false;
    float duration() const { return keys.empty() ? 0.0f : keys.back().time; }
    float clock() const { return clock_; }
    void OnEnable() override;
    void Update() override;
    void Sample(float t);

private:
    float clock_ = 0;
};

}  // namespace sw

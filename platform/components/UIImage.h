#pragma once
#include <algorithm>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

// A UI picture with a fill amount: only the left `fillAmount` of it is drawn.
class UIImage : public Component {
public:
    std::string sprite;
    Color color{1, 1, 1, 1};
    int sortingOrder = 100;
    float fillAmount() const { return fill_; }
    void setFillAmount(float f) { fill_ = std::clamp(f, 0.0f, 1.0f); }
    int textureCache = -1;

private:
    float fill_ = 1.0f;
};

}  // namespace sw

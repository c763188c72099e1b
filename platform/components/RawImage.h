#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Math.h"

namespace sw {

// Shows a picture from memory (for example one fetched from the web) in a box of `size`.
class RawImage : public Component {
public:
    Vec2 size{2, 2};
    Color color{1, 1, 1, 1};
    int sortingOrder = 100;
    void setPicture(std::shared_ptr<const Image> img) {
        picture_ = std::move(img);
        ++version;
    }
    const std::shared_ptr<const Image>& picture() const { return picture_; }
    int version = 0;  // bumps when the picture changes, so the backend re-uploads it
    int textureCache = -1;

private:
    std::shared_ptr<const Image> picture_;
};

}  // namespace sw

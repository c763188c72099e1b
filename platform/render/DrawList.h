#pragma once
// What is on screen this frame, in drawing order: sorting order, then depth (farther first),
// then creation order, so equal keys keep the order of the scene file.
#include <cstddef>
#include <vector>

namespace sw {

class Engine;
class Component;

enum class DrawKind { Sprite, Toolkit, Clipped, Image, RawImage, Text, Mesh, Particles };

struct DrawItem {
    DrawKind kind;
    const Component* component;
    int order;
    float depth;
    std::size_t object;  // creation index of the object
    int slot;            // component position on the object
};

class DrawList {
public:
    void Build(const Engine& engine);
    const std::vector<DrawItem>& items() const { return items_; }

private:
    std::vector<DrawItem> items_;
};

}  // namespace sw

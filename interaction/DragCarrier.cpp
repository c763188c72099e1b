#include "interaction/DragCarrier.h"

#include "platform/Api.h"
#include "platform/Input.h"

namespace {
// The camera is orthographic, so depth 0 gives the pointer's world x and y.
sw::Vec3 PointerWorld() {
    sw::Vec2 p = sw::Input::mousePosition();
    return sw::MainCamera().ScreenToWorldPoint({p.x, p.y, 0});
}
}  // namespace

void DragCarrier::Press(const sw::SceneObject& item) {
    offset_ = item.position() - PointerWorld();
}

void DragCarrier::Follow(sw::SceneObject& item) {
    sw::Vec3 w = PointerWorld();
    item.setPosition({w.x + offset_.x, w.y + offset_.y, 0});
    ActionMoveEvent.Raise();
}

void DragCarrier::Release() {
    sw::Input::SetCursorVisible(true);
}

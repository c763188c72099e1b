#pragma once
#include "interaction/DraggedItem.h"
#include "platform/Math.h"

namespace sw {
class SceneObject;
}

// A draggable ingredient with a fixed drop window over the bowl. It stays where it is
// let go; whoever owns the window asks doBasicCollison().
class DragMixIngredients : public DraggedItem<DragMixIngredients> {
public:
    sw::Vec3 pos;  // start local position, kept for content that wants it

    void Start() override;
    // Inside the window (edges excluded): the item is dropped for good and drawn lower.
    bool doBasicCollison();
    // Adds i to the toolkit sprite order of the item and its active descendants.
    void changeOrder(int i);

private:
    static void ShiftOrder(sw::SceneObject& o, int i);
};

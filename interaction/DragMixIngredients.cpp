#include "interaction/DragMixIngredients.h"

#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/ToolkitSprite.h"

SW_COMPONENT(DragMixIngredients) {
    t.field("pos", &DragMixIngredients::pos).method("changeOrder", &DragMixIngredients::changeOrder);
}

void DragMixIngredients::Start() {
    pos = object().localPosition();
}

bool DragMixIngredients::doBasicCollison() {
    sw::Vec3 p = object().position();
    bool inside = p.x > 1.16f && p.x < 2.31f && p.y > 0.67f && p.y < 2.55f;
    if (!inside) return false;
    if (sw::SceneObject* arrow = sw::FindObject("Arrow"))
        if (auto* s = arrow->GetComponent<sw::ToolkitSprite>()) s->color = sw::Color::Hidden();
    sw::SceneObject& item = object();
    setEnabled(false);
    auto* box = item.GetComponent<sw::BoxCollider>();
    if (box) box->setEnabled(false);
    // Removal runs the hooks now and frees the memory with the scene, so this call may
    // finish on a removed component.
    item.RemoveComponent(this);
    if (box) item.RemoveComponent(box);
    changeOrder(-50);
    return true;
}

void DragMixIngredients::changeOrder(int i) {
    ShiftOrder(object(), i);
}

void DragMixIngredients::ShiftOrder(sw::SceneObject& o, int i) {
    // One toolkit sprite type serves plain and tiled sprites.
    if (auto* s = o.GetComponent<sw::ToolkitSprite>()) s->sortingOrder += i;
    for (int c = 0; c < o.childCount(); ++c)
        if (sw::SceneObject* child = o.GetChild(c); child->activeSelf()) ShiftOrder(*child, i);
}

/*
 * Selects its item by tag, asks for the arrow at (0, -1.75) on lifting and hides it on putting
 * back.
 */
#include "interaction/DragScene1.h"

#include "platform/Api.h"
#include "platform/Registry.h"

SW_COMPONENT(DragScene1) {
    t.field("pos", &DragScene1::pos).field("sortOrder", &DragScene1::sortOrder);
}

bool DragScene1::Matches() const {
    return object().CompareTag("PickItems");
}

void DragScene1::OnLifted() {
    downArrow(0, -1.75f);
}

void DragScene1::OnPutBack() {
    sw::HideSprite(sw::FindObject("Arrow"));
}

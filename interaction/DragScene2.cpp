/*
 * Selects its item by tag and switches a single arrow sprite, so lifting and putting back must
 * stay exact opposites.
 */
#include "interaction/DragScene2.h"

#include "platform/Api.h"
#include "platform/Registry.h"

SW_COMPONENT(DragScene2) {
    t.field("pos", &DragScene2::pos).field("sortOrder", &DragScene2::sortOrder);
}

bool DragScene2::Matches() const {
    return object().CompareTag("Bottle");
}

void DragScene2::OnLifted() {
    sw::ShowSprite(sw::FindObject("Arrow2"));
}

void DragScene2::OnPutBack() {
    sw::HideSprite(sw::FindObject("Arrow2"));
}

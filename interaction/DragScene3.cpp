/*
 * Ties the drag to the game manager: ColorSelect decides which bottle name matches, and BottleDrag
 * which zone arrow is switched.
 */
#include "interaction/DragScene3.h"

#include "core/GameManager.h"
#include "platform/Api.h"
#include "platform/Registry.h"

SW_COMPONENT(DragScene3) {
    t.field("pos", &DragScene3::pos).field("sortOrder", &DragScene3::sortOrder);
}

bool DragScene3::Matches() const {
    return object().name() == "Bottle" + std::to_string(GameManager::Instance().ColorSelect);
}

std::string DragScene3::ZoneArrow() {
    switch (GameManager::Instance().BottleDrag) {
        case 1:
            return "Arrow3";
        case 2:
            return "Arrow4";
        default:
            return {};
    }
}

void DragScene3::OnLifted() {
    sw::HideSprite(sw::FindObject("Arrow2"));
    if (std::string zone = ZoneArrow(); !zone.empty()) sw::ShowSprite(sw::FindObject(zone));
}

void DragScene3::OnPutBack() {
    sw::ShowSprite(sw::FindObject("Arrow2"));
    // The zone is worked out again here, so it is the arrow shown on lifting only if BottleDrag
    // has not changed since.
    if (std::string zone = ZoneArrow(); !zone.empty()) sw::HideSprite(sw::FindObject(zone));
}

/*
 * Serves two kinds of item, told apart by object name at each call. Lifting the bottle moves the
 * pointing from Arrow1 to Arrow2, and lifting the box moves it from Arrow2 to Arrow3. Putting
 * either back reverses its own switch.
 */
#include "interaction/DragScene7.h"

#include <string>

#include "core/GameManager.h"
#include "platform/Api.h"
#include "platform/Registry.h"

SW_COMPONENT(DragScene7) {
    t.field("pos", &DragScene7::pos).field("sortOrder", &DragScene7::sortOrder);
}

DragScene7::Kind DragScene7::Which() const {
    // With Counter at 2, only "Bottle2" counts as the bottle.
    if (object().name() == "Bottle" + std::to_string(GameManager::Instance().Counter)) return Kind::Bottle;
    if (object().name() == "PackBox") return Kind::Box;
    return Kind::Other;
}

void DragScene7::OnLifted() {
    if (Which() == Kind::Box) {
        sw::SetSpriteAlpha(sw::FindObject("Arrow3"), 1);
        sw::SetSpriteAlpha(sw::FindObject("Arrow2"), 0);
        return;
    }
    // The lid is the bottle's first child and stays drawn over it.
    sw::SetSortingOrder(object().GetChild(0), ItemLift::kHeldOrder + 1);
    GameManager& gm = GameManager::Instance();
    // Shares the remembered order, not the raised one used while held.
    gm.DragSortOrder = sortOrder;
    sw::Log("SortOrder =" + std::to_string(gm.DragSortOrder));
    sw::SetSpriteAlpha(sw::FindObject("Arrow1"), 0);
    sw::SetSpriteAlpha(sw::FindObject("Arrow2"), 1);
}

void DragScene7::OnPutBack() {
    if (Which() == Kind::Box) {
        sw::SetSpriteAlpha(sw::FindObject("Arrow3"), 0);
        sw::SetSpriteAlpha(sw::FindObject("Arrow2"), 1);
        return;
    }
    // The lid stays one above its bottle: order 5 puts it at 6.
    sw::SetSortingOrder(object().GetChild(0), sortOrder + 1);
    sw::SetSpriteAlpha(sw::FindObject("Arrow1"), 1);
    sw::SetSpriteAlpha(sw::FindObject("Arrow2"), 0);
}

#include "interaction/DragScene7.h"

#include <string>

#include "core/GameManager.h"
#include "interaction/ItemLift.h"
#include "platform/Api.h"
#include "platform/Registry.h"

SW_COMPONENT(DragScene7) { t.field("pos", &DragScene7::pos).field("sortOrder", &DragScene7::sortOrder); }

void DragScene7::Start() { ItemLift::Remember(object(), pos, sortOrder); }

DragScene7::Kind DragScene7::Which() const {
    if (object().name() == "Bottle" + std::to_string(GameManager::Instance().Counter)) return Kind::Bottle;
    if (object().name() == "PackBox") return Kind::Box;
    return Kind::Other;
}

void DragScene7::OnPointerDown() {
    carrier_.Press(object());
    switch (Which()) {
        case Kind::Bottle: PressBottle(); break;
        case Kind::Box: PressBox(); break;
        case Kind::Other: break;
    }
    carrier_.PressDone();
}

void DragScene7::OnPointerDrag() { carrier_.Follow(object()); }

void DragScene7::OnPointerUp() {
    carrier_.Release();
    switch (Which()) {
        case Kind::Bottle: ReleaseBottle(); break;
        case Kind::Box: ReleaseBox(); break;
        case Kind::Other: break;
    }
    carrier_.ReleaseDone();
}

void DragScene7::PressBottle() {
    ItemLift::Lift(object());
    // The lid is the first child and stays drawn over its bottle.
    sw::SetSortingOrder(object().GetChild(0), ItemLift::kHeldOrder + 1);
    GameManager& gm = GameManager::Instance();
    gm.DragSortOrder = sortOrder;
    sw::Log("SortOrder =" + std::to_string(gm.DragSortOrder));
    sw::SetSpriteAlpha(sw::FindObject("Arrow1"), 0);
    sw::SetSpriteAlpha(sw::FindObject("Arrow2"), 1);
    ItemLift::Click();
}

void DragScene7::ReleaseBottle() {
    ItemLift::PutBack(object(), pos, sortOrder);
    sw::SetSortingOrder(object().GetChild(0), sortOrder + 1);
    sw::SetSpriteAlpha(sw::FindObject("Arrow1"), 1);
    sw::SetSpriteAlpha(sw::FindObject("Arrow2"), 0);
}

void DragScene7::PressBox() {
    ItemLift::Lift(object());
    sw::SetSpriteAlpha(sw::FindObject("Arrow3"), 1);
    sw::SetSpriteAlpha(sw::FindObject("Arrow2"), 0);
    ItemLift::Click();
}

void DragScene7::ReleaseBox() {
    ItemLift::PutBack(object(), pos, sortOrder);
    sw::SetSpriteAlpha(sw::FindObject("Arrow3"), 0);
    sw::SetSpriteAlpha(sw::FindObject("Arrow2"), 1);
}

void DragScene7::downArrow(float pX, float pY) { ItemLift::PlaceArrow(pX, pY); }

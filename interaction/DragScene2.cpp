#include "interaction/DragScene2.h"

#include "interaction/ItemLift.h"
#include "platform/Api.h"
#include "platform/Registry.h"

SW_COMPONENT(DragScene2) { t.field("pos", &DragScene2::pos).field("sortOrder", &DragScene2::sortOrder); }

void DragScene2::Start() { ItemLift::Remember(object(), pos, sortOrder); }

bool DragScene2::IsBottle() const { return object().CompareTag("Bottle"); }

void DragScene2::OnPointerDown() {
    carrier_.Press(object());
    if (IsBottle()) {
        ItemLift::Lift(object());
        sw::ShowSprite(sw::FindObject("Arrow2"));
        ItemLift::Click();
    }
    carrier_.PressDone();
}

void DragScene2::OnPointerDrag() { carrier_.Follow(object()); }

void DragScene2::OnPointerUp() {
    carrier_.Release();
    if (IsBottle()) {
        ItemLift::PutBack(object(), pos, sortOrder);
        sw::HideSprite(sw::FindObject("Arrow2"));
    }
    carrier_.ReleaseDone();
}

void DragScene2::downArrow(float pX, float pY) { ItemLift::PlaceArrow(pX, pY); }

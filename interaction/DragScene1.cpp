#include "interaction/DragScene1.h"

#include "interaction/ItemLift.h"
#include "platform/Api.h"
#include "platform/Registry.h"

SW_COMPONENT(DragScene1) { t.field("pos", &DragScene1::pos).field("sortOrder", &DragScene1::sortOrder); }

void DragScene1::Start() { ItemLift::Remember(object(), pos, sortOrder); }

bool DragScene1::Picked() const { return object().CompareTag("PickItems"); }

void DragScene1::OnPointerDown() {
    carrier_.Press(object());
    if (Picked()) {
        ItemLift::Lift(object());
        downArrow(0, -1.75f);
        ItemLift::Click();
    }
    carrier_.PressDone();
}

void DragScene1::OnPointerDrag() { carrier_.Follow(object()); }

void DragScene1::OnPointerUp() {
    carrier_.Release();
    if (Picked()) {
        ItemLift::PutBack(object(), pos, sortOrder);
        sw::HideSprite(sw::FindObject("Arrow"));
    }
    carrier_.ReleaseDone();
}

void DragScene1::downArrow(float pX, float pY) { ItemLift::PlaceArrow(pX, pY); }

#include "interaction/DragScene3.h"

#include "core/GameManager.h"
#include "interaction/ItemLift.h"
#include "platform/Api.h"
#include "platform/Registry.h"

SW_COMPONENT(DragScene3) { t.field("pos", &DragScene3::pos).field("sortOrder", &DragScene3::sortOrder); }

void DragScene3::Start() { ItemLift::Remember(object(), pos, sortOrder); }

bool DragScene3::IsChosenBottle() const {
    return object().name() == "Bottle" + std::to_string(GameManager::Instance().ColorSelect);
}

std::string DragScene3::ZoneArrow() {
    switch (GameManager::Instance().BottleDrag) {
        case 1: return "Arrow3";
        case 2: return "Arrow4";
        default: return {};
    }
}

void DragScene3::OnPointerDown() {
    carrier_.Press(object());
    if (IsChosenBottle()) {
        ItemLift::Lift(object());
        sw::HideSprite(sw::FindObject("Arrow2"));
        if (std::string zone = ZoneArrow(); !zone.empty()) sw::ShowSprite(sw::FindObject(zone));
        ItemLift::Click();
    }
    carrier_.PressDone();
}

void DragScene3::OnPointerDrag() { carrier_.Follow(object()); }

void DragScene3::OnPointerUp() {
    carrier_.Release();
    if (IsChosenBottle()) {
        ItemLift::PutBack(object(), pos, sortOrder);
        sw::ShowSprite(sw::FindObject("Arrow2"));
        if (std::string zone = ZoneArrow(); !zone.empty()) sw::HideSprite(sw::FindObject(zone));
    }
    carrier_.ReleaseDone();
}

void DragScene3::downArrow(float pX, float pY) { ItemLift::PlaceArrow(pX, pY); }

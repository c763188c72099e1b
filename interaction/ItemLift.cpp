/*
 * Stateless helpers for a returning drag: the caller keeps the remembered position and order and
 * passes them back on release. Remember has to run before Lift, which overwrites the sorting
 * order.
 */
#include "interaction/ItemLift.h"

#include "interaction/DownArrowEffect.h"
#include "interaction/LeftArrowEffect.h"
#include "platform/Api.h"
#include "platform/tween/HashTween.h"

void ItemLift::Remember(const sw::SceneObject& item, sw::Vec3& pos, int& sortOrder) {
    pos = item.position();
    sortOrder = sw::GetSortingOrder(&item);
}

void ItemLift::Lift(sw::SceneObject& item) {
    sw::HashTween::Pause(&item);
    sw::SetSortingOrder(&item, kHeldOrder);
}

void ItemLift::PutBack(sw::SceneObject& item, sw::Vec3 pos, int sortOrder) {
    sw::HashTween::Resume(&item);
    sw::SetSortingOrder(&item, sortOrder);
    item.setPosition(pos);
}

void ItemLift::PlaceArrow(float pX, float pY) {
    sw::SceneObject* arrow = sw::FindObject("Arrow");
    if (!arrow) return;
    sw::HideSprite(arrow);
    // The old tween and both effects go before the move, so nothing from the last place still
    // drives the arrow when the new bob starts.
    sw::HashTween::Stop(arrow);
    arrow->RemoveComponent<DownArrowEffect>();
    arrow->RemoveComponent<LeftArrowEffect>();
    arrow->setPosition({pX, pY, 0});
    arrow->AddComponent<DownArrowEffect>();
    sw::ShowSprite(arrow);
}

void ItemLift::Click() {
    sw::PlaySound("ClickSound");
}

#pragma once
#include "platform/Math.h"

namespace sw {
class SceneObject;
}

// What the returning drag variants do to their item: remember where it starts, lift it
// above everything while held, put it back on release, and place the pointing arrow.
class ItemLift {
public:
    static constexpr int kHeldOrder = 100;

    // At component start: the item's world position and its sprite's sorting order.
    static void Remember(const sw::SceneObject& item, sw::Vec3& pos, int& sortOrder);
    // Press: its motion paused, drawn above everything.
    static void Lift(sw::SceneObject& item);
    // Release: its motion resumed, its sorting order and its start place back.
    static void PutBack(sw::SceneObject& item, sw::Vec3 pos, int sortOrder);
    // The pointing arrow "Arrow" moved to (pX, pY, 0) with its bobbing restarted there.
    static void PlaceArrow(float pX, float pY);
    static void Click();
};

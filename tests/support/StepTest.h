#pragma once
// What step tests need again and again: what was played, carrying an item until a zone
// takes it, and a shared game state as a fresh launch has it.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "support/Harness.h"

namespace swtest {

// How often the sound or particle system `name` was played so far.
int Played(const sw::Engine& e, const std::string& name);
// Game time of the last play of `name`, or -1.
float LastPlayed(const sw::Engine& e, const std::string& name);
// The names played, in order, that start with one of `prefixes` (all when empty).
std::vector<std::string> PlayedInOrder(const sw::Engine& e, const std::vector<std::string>& prefixes = {});

// The shared game state as a fresh launch has it (it lives for the whole process).
void FreshGameState();

// Presses `item` where it stands and carries it towards `to` in small steps while held.
// Stops as soon as `taken()` holds (a zone took it over: the finger is still down), then
// lets go. Returns whether it was taken.
template <class Taken>
bool CarryUntilTaken(Harness& h, sw::SceneObject* item, sw::Vec3 to, Taken taken, int steps = 30) {
    sw::Vec3 from = item->position();
    h.PointerAt(from, true);
    h.Frames(1);
    bool got = taken();
    for (int i = 1; i <= steps && !got; ++i) {
        h.PointerAt(from + (to - from) * (float(i) / float(steps)), true);
        h.Frames(1);
        got = taken();
    }
    h.PointerAt(to, false);
    h.Frames(1);
    return got || taken();
}

// Carries `item` to `to` and lets go there, whatever happens on the way.
inline void CarryAndDrop(Harness& h, sw::SceneObject* item, sw::Vec3 to, int steps = 30) {
    CarryUntilTaken(
        h, item, to, [] { return false; }, steps);
}

}  // namespace swtest

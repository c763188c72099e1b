/*
 * Answers questions about what was played from the engine's recorded events, and resets the shared
 * GameManager fields between tests.
 */
#include "support/StepTest.h"

#include "core/GameManager.h"

namespace swtest {

int Played(const sw::Engine& e, const std::string& name) {
    int n = 0;
    for (auto& ev : e.events)
        if (ev.name == name) ++n;
    return n;
}

float LastPlayed(const sw::Engine& e, const std::string& name) {
    float t = -1;
    // Runs through to the end, so the latest match wins.
    for (auto& ev : e.events)
        if (ev.name == name) t = ev.time;
    return t;
}

std::vector<std::string> PlayedInOrder(const sw::Engine& e, const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (auto& ev : e.events) {
        // With no prefixes every name is kept; otherwise one match is enough.
        bool keep = prefixes.empty();
        for (auto& p : prefixes) keep = keep || ev.name.rfind(p, 0) == 0;
        if (keep) out.push_back(ev.name);
    }
    return out;
}

void FreshGameState() {
    GameManager& gm = GameManager::Instance();
    // A field left out here would carry its value into the next test.
    gm.exit = false;
    gm.PickCounter = 0;
    gm.ColorSelect = 0;
    gm.BottleDrag = 0;
    gm.Counter = 0;
    gm.DragSortOrder = 0;
}

}  // namespace swtest

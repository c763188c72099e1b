#pragma once

// The shared game state: one per process, created on first use, never replaced or saved.
class GameManager {
public:
    static GameManager& Instance();

    bool exit = false;      // the main menu's back key may open the exit popup
    int PickCounter = 0;    // step 1: ingredients on the belt
    int ColorSelect = 0;    // step 3: the colour tapped last (1 ... 6)
    int BottleDrag = 0;     // step 3: the current pour (1 or 2)
    int Counter = 0;        // step 7: the bottle on the belt (1 ... 6)
    int DragSortOrder = 0;  // step 7: sorting order of the pressed bottle

private:
    GameManager() = default;
    static GameManager* instance;
};

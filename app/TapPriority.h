#pragma once
#include <set>
#include <string>

// Which buttons a person taps first, by what they look like. A button whose look matches no
// row gets kDefault; a row with a priority of 0 or less marks buttons a player leaves alone
// (leaving the game, opening the store or other links).
class TapPriority {
public:
    static constexpr int kDefault = 10;
    // Buttons at least this eager are tapped as soon as they are ready, before any drag.
    static constexpr int kEager = 50;
    // An arrow pointing at a button adds this much.
    static constexpr int kPointedAt = 100;

    static int Of(const std::set<std::string>& words);
};

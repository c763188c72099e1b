#pragma once
#include <string>

#include "platform/Engine.h"

// The built-in player: plays the game through what a person can see.
class Player {
public:
    explicit Player(sw::Engine& engine) : engine_(engine) {}
    void Tick() {}
    bool stuck() const { return false; }
    const std::string& stuckReason() const { return reason_; }

private:
    sw::Engine& engine_;
    std::string reason_;
};

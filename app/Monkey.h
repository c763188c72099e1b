#pragma once
#include <random>

#include "platform/Engine.h"

// Random presses, drags, releases and back-key events spread over the run: a crash hunt.
class Monkey {
public:
    Monkey(sw::Engine& engine, int events, unsigned seed);
    void Tick();

private:
    sw::Engine& engine_;
    int left_;
    std::mt19937 rng_;
    int wait_ = 0;
    int dragFrames_ = 0;
    sw::Vec2 at_{640, 400}, to_{640, 400};
};

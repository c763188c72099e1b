#pragma once
#include <chrono>
#include <string>

#include "platform/Engine.h"

// --measure: at every scene load, and when the run ends, logs the resident memory and the
// real seconds since the run began, so a script can follow memory and speed over rounds
// (bench/rounds.sh). Lines read "measure: scene NAME rss KB real S",
// the last one "measure: end rss KB real S".
class RoundMeter {
public:
    explicit RoundMeter(sw::Engine& engine);
    void AfterFrame();
    void Finish();
    // The resident memory of this process in kB, or -1 where it cannot be read.
    static long ResidentKb();

private:
    void Report(const std::string& what);

    sw::Engine& engine_;
    std::chrono::steady_clock::time_point start_;
    int sceneLoads_ = -1;
};

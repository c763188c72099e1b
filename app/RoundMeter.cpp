/*
 * Logs memory and elapsed time whenever the engine's scene load count differs from the last one
 * seen. AfterFrame is meant to be called once per frame, and Finish adds the closing line.
 */
#include "app/RoundMeter.h"

#include <cstdio>
#include <fstream>
#include <string>

RoundMeter::RoundMeter(sw::Engine& engine) : engine_(engine), start_(std::chrono::steady_clock::now()) {}

long RoundMeter::ResidentKb() {
    std::ifstream in("/proc/self/status");
    // From "VmRSS:   5120 kB", substr(6) drops the label and stol skips the blanks and stops at
    // the unit, giving 5120.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

void RoundMeter::AfterFrame() {
    // After the frame, so the new scene's first frame has run and its content is in memory.
    if (engine_.sceneLoads() == sceneLoads_) return;
    sceneLoads_ = engine_.sceneLoads();
    Report("scene " + engine_.sceneName());
}

void RoundMeter::Finish() {
    Report("end");
}

void RoundMeter::Report(const std::string& what) {
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char line[200];
    std::snprintf(line, sizeof line, "measure: %s rss %ld real %.3f", what.c_str(), ResidentKb(), real);
    engine_.Log(line);
}

#pragma once
#include <string>

// The command line of the slimeworks executable.
struct Options {
    bool headless = false;
    bool autoplay = false;
    std::string scene;
    std::string until;
    int untilVisit = 1;  // --until NAME#K
    float maxSeconds = 0;
    std::string screenshot;
    std::string frameLog;  // one line per frame: FRAME SCENE WORK_MS
    float screenshotAt = -1;
    unsigned seed = 0;
    int memoryMb = 0;
    std::string prefs;
    bool prefsGiven = false;
    std::string assets;    // a folder or a .zip archive
    std::string cache;     // --cache DIR: where pictures made once are kept
    std::string caBundle;  // --ca-bundle FILE: the certificates web requests trust (PEM)
    int monkey = 0;
    // The simulated ad networks: share of loads that fill, of loads and shows that fail
    // (0 ... 1), load latency in seconds; negative keeps the content's value.
    float adFill = -1, adFailure = -1, adLatency = -1;
    bool noAds = false;
    // Seconds after launch during which a network's loads get no fill; negative: the content's.
    float adNoFillAdmob = -1, adNoFillVideo = -1;
    std::string record;  // --record FILE: write every input event with its frame
    std::string replay;  // --replay FILE: play a recording back headless
    bool showHelp = false;
    bool showVersion = false;
    bool measure = false;            // --measure: memory and real time at every scene load
    std::string gallery;             // --gallery DIR: the pictures DIR/shots.txt lists, and their index
    std::string renderer;            // --renderer cpu|gpu|auto (empty: auto, not named in the log)
    int width = 1280, height = 800;  // --size WxH: the window's (or the offscreen picture's)
};

// Parses argv; on a bad option returns false with a one-line message in `error`.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* UsageText();
// The synopsis and a line for every option.
std::string HelpText();

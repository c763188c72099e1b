#pragma once
// How the simulated ad networks behave: set in content (the AdSimulation component),
// with command-line switches on top for tests and the built-in player.
#include <string>
#include <vector>

namespace sw::ads {

struct SimulatedAdSettings {
    float fillRate = 1.0f;         // share of loads that get an ad (0 ... 1)
    float failureRate = 0.0f;      // share of loads and shows that fail with an error (0 ... 1)
    float latency = 1.0f;          // seconds from a load request to its result (see SimAdCore)
    float initLatency = 0.5f;      // seconds until a network reports that it is ready
    bool showAds = true;           // false: no load ever fills and nothing is shown
    float rewardedSeconds = 5.0f;  // length of a rewarded video
    float closeAfter = 2.0f;       // an interstitial can be closed after this (never more than 5 s)
    // No load of that network fills until this many seconds after launch, on the network's
    // clock (SimAdCore): a network without ads for a while, a start-up in a bad region, an outage.
    float admobNoFillSeconds = 0.0f;
    float videoNoFillSeconds = 0.0f;
    // The first network raises its events on a thread of its own; headless runs raise them on
    // the main thread instead (so one seed gives one run) unless `eventThreadHeadless` is set
    // (tests of the hand-over between threads).
    bool eventThread = true;
    bool eventThreadHeadless = false;
    std::vector<std::string> rewardedPlacements{"Rewarded_Android"};  // second network's video kind
    unsigned seed = 0;                                                // 0: derived from the engine's seed

    // Command-line values; a negative number leaves the content's value.
    struct Overrides {
        float fillRate = -1, failureRate = -1, latency = -1;
        bool noAds = false;
        float admobNoFillSeconds = -1, videoNoFillSeconds = -1;
    };

    // Values in range; the close delay never above 5 s.
    SimulatedAdSettings Normalized() const;
    // The content's settings with the command line applied.
    static SimulatedAdSettings Current();
    static void SetFromContent(const SimulatedAdSettings& s);
    static void SetOverrides(const Overrides& o);
    // Back to the defaults, no overrides (tests).
    static void Reset();
};

}  // namespace sw::ads

// Kills a preference writer with SIGKILL at random moments and checks that
// every following launch reads the old or the new value, never garbage or an
// empty store.
//
//   prefs_stress [trials=5000] [dir=fresh dir under /tmp] [max_delay_us=4000] [seed=time]
//   e.g. build-prefs/tools/prefs_stress 5000
//
// Exit status 0 when no trial failed. Point `dir` at the storage to test;
// a given dir is used as is and left in place.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "tests/support/PrefKillTrial.h"

int main(int argc, char** argv) {
    const long trials = argc > 1 ? std::atol(argv[1]) : 5000;
    std::string dir = argc > 2 ? argv[2] : "";
    const int maxDelayUs = argc > 3 ? std::atoi(argv[3]) : 4000;
    const unsigned seed = argc > 4 ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10))
                                   : static_cast<unsigned>(std::time(nullptr));
    bool ownDir = false;
    if (dir.empty()) {
        char tmpl[] = "/tmp/prefs_stress.XXXXXX";
        if (!::mkdtemp(tmpl)) {
            std::perror("mkdtemp");
            return 2;
        }
        dir = tmpl;
        ownDir = true;
    }

    sw::test::PrefKillTrial trial(dir, seed, maxDelayUs);
    trial.Run(trials);
    const auto& t = trial.tally();
    for (const auto& p : t.problems) std::printf("FAIL %s\n", p.c_str());
    std::printf(
        "prefs_stress: %ld trials, %ld killed mid-write (%ld with the new value already in place), "
        "%ld loads from the previous generation, %ld failures (dir %s, max delay %d us, seed %u)\n",
        t.trials, t.midWrite, t.newSeen, t.fallbacks, t.failures, dir.c_str(), maxDelayUs, seed);
    if (ownDir) std::filesystem::remove_all(dir);
    return t.failures == 0 ? 0 : 1;
}

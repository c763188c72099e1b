#pragma once
// Timings checked from both sides: an action that is due at a moment must not be done a little
// before it and must be done a little after it, so one that ends early fails as surely as one
// that ends late.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/Harness.h"

namespace swtest {

// Frames are 1/60 s: three of them either side.
constexpr float kTimingMargin = 0.05f;

// Runs to `margin` before `due` (game time) and checks that `done` does not hold yet, then runs
// until it holds, at most to `margin` after `due`. Returns the moment it first held (the start
// of whatever follows it), or `due` when it never did (the failure is reported).
inline float DoneOnTime(Harness& h, const std::string& what, float due, const std::function<bool()>& done,
                        float margin = kTimingMargin) {
    const float early = due - margin;
    if (h.engine().time() < early) h.Run(early - h.engine().time());
    EXPECT_FALSE(done()) << what << ": already done " << due - h.engine().time() << " s before it is due";
    const bool got = h.RunUntil(done, due + margin - h.engine().time());
    EXPECT_TRUE(got) << what << ": not done " << margin << " s after it was due";
    return got ? h.engine().time() : due;
}

// One timed action of a step: what the player does to start it (nothing: it starts when the
// action before it is done), how long it takes (0: done in the same frame), and what shows
// that it is done.
struct TimedAction {
    std::string what;
    float seconds;
    std::function<bool()> done;
    std::function<void()> start = {};
};

// Plays the actions in turn, each checked from both sides; stops at the first one that fails
// (what follows would only fail with it).
inline void ExpectEachOnTime(Harness& h, const std::vector<TimedAction>& actions) {
    float from = h.engine().time();
    for (const TimedAction& a : actions) {
        if (a.start) {
            a.start();
            from = h.engine().time();
        }
        if (::testing::Test::HasFailure()) return;
        if (a.seconds == 0) {
            EXPECT_TRUE(a.done()) << a.what << ": not done at once";
            continue;
        }
        from = DoneOnTime(h, a.what, from + a.seconds, a.done);
        if (::testing::Test::HasFailure()) return;
    }
}

// How many of the names played so far start with `prefix` (a random one of a numbered set).
inline int PlayedStartingWith(const sw::Engine& e, const std::string& prefix) {
    int n = 0;
    for (auto& ev : e.events) n += ev.name.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace swtest

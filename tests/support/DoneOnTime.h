#pragma once
// Timings checked from both sides: an action that is due at a moment must not be done a little
// before it and must be done a little after it, so one that ends early fails as surely as one
// that ends late.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/Harness.h"

namespace swtest {

// Frames are 1/60 s: three of them either side.
constexpr float kTimingMargin = 0.05f;

// Runs to `margin` before `due` (game time) and checks that `done` does not hold yet (unless
// that moment has passed: then whoever ran past it checked), then runs until it holds, at most
// to `margin` after `due`. Returns the moment it first held (the start of whatever follows
// it), or `due` when it never did (the failure is reported).
inline float DoneOnTime(Harness& h, const std::string& what, float due, const std::function<bool()>& done,
                        float margin = kTimingMargin) {
    const float early = due - margin;
    if (h.engine().time() < early) {
        h.Run(early - h.engine().time());
        EXPECT_FALSE(done()) << what << ": already done " << due - h.engine().time() << " s before it is due";
    }
    const bool got = h.RunUntil(done, due + margin - h.engine().time());
    EXPECT_TRUE(got) << what << ": not done " << margin << " s after it was due";
    return got ? h.engine().time() : due;
}

// One timed action of a step: what the player does to start it (nothing: it starts when the
// action before it is done), how long it takes (0: done in the same frame), and what shows
// that it is done. An action `alongside` the one before starts with it (the two arms of a
// gripper), and each is checked on its own.
struct TimedAction {
    std::string what;
    float seconds;
    std::function<bool()> done;
    std::function<void()> start = {};
    bool alongside = false;
};

// Plays the actions in turn, each checked from both sides; stops at the first one that fails
// (what follows would only fail with it).
inline void ExpectEachOnTime(Harness& h, const std::vector<TimedAction>& actions) {
    float from = h.engine().time();
    for (std::size_t i = 0; i < actions.size();) {
        const TimedAction& first = actions[i];
        if (first.start) {
            first.start();
            from = h.engine().time();
        }
        if (::testing::Test::HasFailure()) return;
        std::size_t end = i + 1;
        while (end < actions.size() && actions[end].alongside) ++end;
        // Every one of the group is not yet done a little before the earliest is due.
        float earliest = first.seconds;
        for (std::size_t k = i; k < end; ++k) earliest = std::min(earliest, actions[k].seconds);
        if (earliest > 0) h.Run(std::max(0.0f, from + earliest - kTimingMargin - h.engine().time()));
        for (std::size_t k = i; k < end; ++k)
            if (actions[k].seconds > 0)
                EXPECT_FALSE(actions[k].done())
                    << actions[k].what << ": already done " << from + actions[k].seconds - h.engine().time()
                    << " s before it is due";
        std::vector<std::size_t> byDue;
        for (std::size_t k = i; k < end; ++k) byDue.push_back(k);
        std::stable_sort(byDue.begin(), byDue.end(), [&](std::size_t x, std::size_t y) {
            return actions[x].seconds < actions[y].seconds;
        });
        float last = from;
        for (std::size_t k : byDue) {
            const TimedAction& a = actions[k];
            if (a.seconds == 0) {
                EXPECT_TRUE(a.done()) << a.what << ": not done at once";
                continue;
            }
            last = DoneOnTime(h, a.what, from + a.seconds, a.done);
        }
        if (::testing::Test::HasFailure()) return;
        from = last;
        i = end;
    }
}

// How many of the names played so far start with `prefix` (a random one of a numbered set).
inline int PlayedStartingWith(const sw::Engine& e, const std::string& prefix) {
    int n = 0;
    for (auto& ev : e.events) n += ev.name.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace swtest

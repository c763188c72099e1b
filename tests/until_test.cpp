// --until NAME#K: the run ends when NAME is asked for the K-th time, before it loads.
#include <gtest/gtest.h>

#include "platform/Backend.h"
#include "platform/Engine.h"

namespace {

struct Case {
    int visit;   // K
    int asks;    // how often the scene is asked for
    bool stops;  // whether the run has ended after them
};

class UntilVisit : public ::testing::TestWithParam<Case> {};

TEST_P(UntilVisit, StopsAtTheKthRequestOnly) {
    const Case c = GetParam();
    sw::EngineConfig cfg;
    cfg.headless = true;
    cfg.logToStdout = false;
    cfg.untilScene = "loading";
    cfg.untilVisit = c.visit;
    sw::Engine engine(cfg, std::make_unique<sw::Backend>());
    engine.LoadScene("mainmenu");  // other scenes never count
    for (int i = 0; i < c.asks; ++i) engine.LoadScene("loading");
    EXPECT_EQ(engine.quitRequested(), c.stops);
    int logged = 0;
    for (auto& l : engine.logLines()) logged += l == "scene loading asked for";
    EXPECT_EQ(logged, c.stops ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Visits, UntilVisit,
                         ::testing::Values(Case{1, 1, true}, Case{2, 1, false}, Case{2, 2, true},
                                           Case{3, 2, false}, Case{3, 3, true}));

}  // namespace

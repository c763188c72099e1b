// The ad networks over a whole run of the real program: an ad break every few seconds (the
// fixture's loading screen loads itself again) while a network has no fill for a while.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AppRun.h"

namespace {

using swtest::LogText;

swtest::AppOutcome RunAdBreaks(const std::string& noFill) {
    return swtest::RunApp("--headless --autoplay --assets '" + std::string(SW_TEST_FIXTURES) +
                          "/ads' --scene scene1 --max-seconds 110 " + noFill);
}

// What each ad break after the first showed: the "ad on screen" line that follows its
// "ADMOB-ZENTA", or "" for none. The first one comes before the first network has made its
// interstitial and is left out.
std::vector<std::string> ShownAtEachBreak(const swtest::AppOutcome& o) {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < o.out.size(); ++i) {
        if (LogText(o.out[i]) != "ADMOB-ZENTA") continue;
        const std::string next = i + 1 < o.out.size() ? LogText(o.out[i + 1]) : "";
        shown.push_back(next.rfind("ad on screen: ", 0) == 0 ? next.substr(14) : "");
    }
    if (!shown.empty()) shown.erase(shown.begin());
    return shown;
}

// Neither network fills for the first minute and the first one not at all: the second
// network keeps trying, loads once fill is back, and shows at every ad break from then on.
TEST(AdsWholeRun, TheSecondNetworkLoadsAgainAfterAMinuteWithoutFillAndShowsAtTheNextBreak) {
    swtest::AppOutcome o = RunAdBreaks("--ad-no-fill-for 60 --ad-no-fill-for admob:600");
    ASSERT_EQ(o.status, 0) << o.err;
    std::size_t loaded = 0, failures = 0;
    for (std::size_t i = 0; i < o.out.size() && !loaded; ++i) {
        failures += LogText(o.out[i]) == "Inters Zenta Loaded False";
        if (LogText(o.out[i]) == "Inters Zenta Loaded True") loaded = i;
    }
    ASSERT_GT(loaded, 0u) << "the interstitial placement never loaded again";
    EXPECT_GE(failures, 4) << "tried again after 5, 10, 20 and 40 s";
    EXPECT_GE(std::stof(o.out[loaded]), 60.0f);
    std::size_t nextBreak = loaded;
    while (nextBreak < o.out.size() && LogText(o.out[nextBreak]) != "ADMOB-ZENTA") ++nextBreak;
    ASSERT_LT(nextBreak + 1, o.out.size());
    EXPECT_EQ(LogText(o.out[nextBreak + 1]), "ad on screen: video network Interstitial_Android");
    // Before that, nothing could show; from then on every break shows the second network's ad.
    const std::vector<std::string> shown = ShownAtEachBreak(o);
    std::size_t first = 0;
    while (first < shown.size() && shown[first].empty()) ++first;
    ASSERT_LT(first + 2, shown.size()) << "a few breaks after fill came back";
    for (std::size_t i = first; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], "video network Interstitial_Android") << "break " << i;
}

// The first network has no fill for the first minute: the second takes every break (its
// spent interstitial loads again after each one), then the first network takes over. (After
// that, which network takes a break also depends on when the first network's close event
// comes back from its own thread, so only the handover is checked.)
TEST(AdsWholeRun, WhileTheFirstNetworkHasNoFillTheSecondShowsAtEveryBreak) {
    swtest::AppOutcome o = RunAdBreaks("--ad-no-fill-for admob:60");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> shown = ShownAtEachBreak(o);
    ASSERT_GE(shown.size(), 10u);
    std::size_t i = 0;
    while (i < shown.size() && shown[i] == "video network Interstitial_Android") ++i;
    EXPECT_GE(i, 5u) << "the second network showed at every break of the first minute";
    ASSERT_LT(i, shown.size());
    EXPECT_EQ(shown[i].rfind("AdMob ", 0), 0u) << "break " << i << ": " << shown[i];
}

}  // namespace

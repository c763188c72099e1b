// Store page addresses and colour unlock keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameManager.h"
#include "core/PrefKeys.h"
#include "core/StoreLink.h"
#include "support/Harness.h"

namespace {

// Checks how a store address is joined and escaped, which saved values unlock a colour, and that
// the game state outlives scene loads. Tests that touch preferences, the log or scenes build a
// Harness first; a second one with the same prefsDir reads what the first one saved.
TEST(StoreLink, DetailsPageOfTheApplication) {
    struct Case {
        const char* store;
        const char* id;
        const char* want;
    };
    const Case cases[] = {
        {"https://play.google.com", "com.slimeworks.factory",
         "https://play.google.com/store/apps/details?id=com.slimeworks.factory"},
        {"https://play.google.com/", "com.slimeworks.factory",
         "https://play.google.com/store/apps/details?id=com.slimeworks.factory"},
        {"https://store.example", "a b&c=d#e",
         "https://store.example/store/apps/details?id=a%20b%26c%3Dd%23e"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoreLink::DetailsPage(c.store, c.id), c.want) << c.store << " " << c.id;
}

TEST(StoreLink, OpensOnlyThroughTheSafeOpener) {
    swtest::Harness h;
    StoreLink::Open("javascript:alert(1)//");
    EXPECT_TRUE(h.Logged("refused to open link (scheme not allowed)"));
}

TEST(PrefKeys, OnlyTheValueTwoUnlocksAColour) {
    swtest::Harness h;
    EXPECT_EQ(PrefKeys::Unlock(2), "ID2");
    EXPECT_TRUE(PrefKeys::IsColourUnlocked(1));  // colour 1 is always open
    sw::App::SetPref("ID3", 2);
    // Values on both sides of 2 show that the check is for equality, not for "set" or "at least
    // 2".
    sw::App::SetPref("ID4", 1);
    sw::App::SetPref("ID5", 3);
    EXPECT_FALSE(PrefKeys::IsColourUnlocked(2));  // missing
    EXPECT_TRUE(PrefKeys::IsColourUnlocked(3));
    EXPECT_FALSE(PrefKeys::IsColourUnlocked(4));
    EXPECT_FALSE(PrefKeys::IsColourUnlocked(5));
}

TEST(PrefKeys, UnlockSurvivesARestart) {
    std::string dir = ::testing::TempDir() + "core_test_prefs";
    // An unlock left from an earlier run would let the test pass without saving anything.
    std::filesystem::remove_all(dir);
    swtest::HarnessOptions o;
    o.prefsDir = dir;
    {
        // The inner block ends this harness before the next one starts, which stands for the
        // restart.
        swtest::Harness h(o);
        sw::App::SetPref(PrefKeys::Unlock(6), PrefKeys::UnlockedValue);
    }
    swtest::Harness h(o);
    EXPECT_TRUE(PrefKeys::IsColourUnlocked(6));
}

TEST(GameManager, OneStateKeptAcrossSceneLoads) {
    swtest::Harness h;
    GameManager* first = &GameManager::Instance();
    first->ColorSelect = 4;
    first->DragSortOrder = 7;
    ASSERT_TRUE(h.Load("mainmenu"));
    ASSERT_TRUE(h.Load("loading"));
    EXPECT_EQ(&GameManager::Instance(), first);
    EXPECT_EQ(GameManager::Instance().ColorSelect, 4);  // until step 3 sets it again
    EXPECT_EQ(GameManager::Instance().DragSortOrder, 7);
    // Set back so that a later test in the same process does not start with 4 and 7.
    first->ColorSelect = 0;
    first->DragSortOrder = 0;
}

}  // namespace

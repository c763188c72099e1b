// The more-games panel on the real main menu, as a player meets it without a network.
#include <gtest/gtest.h>

#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextLabel.h"
#include "support/Harness.h"

namespace {

using swtest::Harness;

// The menu ready for the back key (entrance done, armed), with the panel open.
void OpenPanel(Harness& h) {
    ASSERT_TRUE(h.Load("mainmenu"));
    h.Run(8.5f);
    h.TapObject("MoreGames");
    h.Run(1);
    ASSERT_NE(h.Find("PromoPanel"), nullptr);
}

TEST(MoreGamesPanel, BackKeyClosesThePanelAndNothingElse) {
    Harness h;
    OpenPanel(h);
    float popX = h.engine().FindObjectIncludingInactive("pop")->position().x;
    h.BackKey();
    h.Run(1);
    EXPECT_EQ(h.Find("PromoPanel"), nullptr) << "the panel stays open";
    EXPECT_FLOAT_EQ(h.engine().FindObjectIncludingInactive("pop")->position().x, popX)
        << "the exit popup came in under the panel";
    // With the panel gone the back key is the menu's again.
    h.BackKey();
    h.Run(1);
    EXPECT_NEAR(h.Find("pop")->position().x, 0.0f, 1e-3f);
}

TEST(MoreGamesPanel, EveryRequestFailedShowsThePlainEmptyState) {
    Harness h;
    OpenPanel(h);  // the shipped hosts never resolve: every request fails at once
    EXPECT_EQ(h.Find("PromoHint")->GetComponent<sw::TextLabel>()->text, "No games to show right now");
    for (const char* slot : {"PromoSlot1", "PromoSlot2", "PromoSlot3"})
        EXPECT_EQ(h.Find(slot)->GetComponent<sw::SpriteRenderer>()->sprite,
                  "sprites/crosspromo/tile_empty.svg")
            << slot << " still shows the loading dots";
}

}  // namespace

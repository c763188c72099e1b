// Step 1 on its real scene: the popup, the belt zone, the count to 23 and the celebration.
#include "steps/scene1.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "interaction/DragScene1.h"
#include "platform/components/Animator.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/tween/HashTween.h"
#include "support/DoneOnTime.h"
#include "support/Harness.h"
#include "support/StepTest.h"

namespace {

// Where the carries onto the belt aim. A taken item does not rest here: it snaps to x 0, y -2.15,
// slightly above this point.
const sw::Vec3 kOnBelt{0, -2.4f, 0};

using swtest::Played;

// Engine time of the last play. Subtracting two of these gives a delay that does not depend on how
// the test stepped its frames.
float LastTime(const sw::Engine& e, const std::string& name) {
    return swtest::LastPlayed(e, name);
}

class Scene1 : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests may rely on a loaded
    // scene.
    void SetUp() override { ASSERT_TRUE(h.Load("scene1")); }

    // The waits follow the popup's own timing: 1.1 s outlasts the 1 s growth that switches OkBtn
    // on, and 1.3 s outlasts the 0.15 s wait plus 1 s shrink. The ASSERT ends just this helper;
    // the calling test carries on after a failure.
    void ClosePopup() {
        h.Run(1.1f);
        h.TapObject("OkBtn");
        h.Run(1.3f);
        ASSERT_EQ(h.engine().FindObject("PopUp"), nullptr);
    }

    // Finds ingredients by their DragScene1 component. The belt removes that component from what
    // it takes, so call this before the first carry or the list comes out short.
    std::vector<sw::SceneObject*> Ingredients() {
        std::vector<sw::SceneObject*> out;
        for (auto* o : h.engine().AllObjects())
            if (o->GetComponent<DragScene1>()) out.push_back(o);
        return out;
    }

    // Carries an ingredient from its place onto the belt and lets go there.
    void PutOnBelt(sw::SceneObject* item) { h.Drag(item->position(), kOnBelt, 20); }

    swtest::Harness h;
};

TEST_F(Scene1, TwentyThreeDistinctIngredientsArePickableWithAnIdleMotion) {
    auto items = Ingredients();
    ASSERT_EQ(items.size(), 23u);
    // Sets drop duplicates, so two items sharing a name or a picture would leave fewer than 23
    // entries.
    std::set<std::string> names, pictures;
    for (auto* o : items) {
        names.insert(o->name());
        EXPECT_EQ(o->tag(), "PickItems") << o->name();
        ASSERT_NE(o->GetComponent<sw::BoxCollider>(), nullptr) << o->name();
        EXPECT_FALSE(o->GetComponent<sw::BoxCollider>()->isTrigger) << o->name();
        ASSERT_NE(o->GetComponent<sw::SpriteRenderer>(), nullptr) << o->name();
        pictures.insert(o->GetComponent<sw::SpriteRenderer>()->sprite);
        // Nothing may sit in the belt's zone before anyone touches it.
        EXPECT_FALSE(o->GetComponent<sw::BoxCollider>()->worldBounds().Overlaps(
            h.Find("BeltCollider")->GetComponent<sw::BoxCollider>()->worldBounds()))
            << o->name();
    }
    EXPECT_EQ(names.size(), 23u);
    EXPECT_EQ(pictures.size(), 23u);
    // The motions are counted after two frames have run, not straight after loading. One tween or
    // more is enough; the exact number is left open.
    h.Frames(2);
    for (auto* o : items) EXPECT_GE(sw::HashTween::Count(o), 1) << o->name() << " has no idle motion";
}

TEST_F(Scene1, PopupGrowsThenOkBecomesInteractableAndNextIsInteractableThroughout) {
    sw::SceneObject* ok = h.Find("OkBtn");
    sw::SceneObject* next = h.Find("NextBtn");
    EXPECT_TRUE(sw::IsButtonInteractable(next));
    EXPECT_FALSE(sw::IsButtonInteractable(ok));
    EXPECT_EQ(GameManager::Instance().PickCounter, 0);
    // 0.9 s falls just short of the 1 s growth and the next 0.2 s takes it to 1.1 s, so the two
    // sets of checks stand on either side of the moment OkBtn comes on.
    h.Run(0.9f);
    EXPECT_FALSE(sw::IsButtonInteractable(ok));
    EXPECT_LT(h.Find("PopUp")->localScale().x, 1.0f);
    h.Run(0.2f);
    EXPECT_TRUE(sw::IsButtonInteractable(ok));
    EXPECT_FLOAT_EQ(h.Find("PopUp")->localScale().x, 1.0f);
    EXPECT_TRUE(sw::IsButtonInteractable(next));
}

// The first press leaves OkBtn active, so the second starts a closing run of its own. Each run
// gives one sound and one sparkle, hence the counts of two.
TEST_F(Scene1, TwoQuickOkPressesCloseTwiceWithSoundAndSparkleEachTime) {
    h.Run(1.1f);
    h.TapObject("OkBtn");
    h.TapObject("OkBtn");
    h.Run(0.9f);
    EXPECT_EQ(Played(h.engine(), "ButtonSound5"), 0);  // 0.15 s wait and 1 s shrink
    // Now about 1.4 s after the presses, past the 1.15 s that each closing run takes.
    h.Run(0.5f);
    EXPECT_EQ(Played(h.engine(), "ButtonSound5"), 2);
    EXPECT_EQ(Played(h.engine(), "ShineP1"), 2);
    EXPECT_EQ(h.engine().FindObject("PopUp"), nullptr);
}

TEST_F(Scene1, TheBeltTakesACarriedIngredientAndItRidesOff) {
    ClosePopup();
    sw::SceneObject* item = h.Find("Glue");
    sw::Vec3 from = item->position();
    h.PointerAt(from, true);
    h.Frames(1);
    // Moves the pointer in twentieths of the way, one frame each, so i = 10 is halfway. It stops
    // as soon as the drag component is gone, which is the sign that the belt took the item.
    for (int i = 1; i <= 20 && item->GetComponent<DragScene1>(); ++i) {
        h.PointerAt(from + (kOnBelt - from) * (float(i) / 20), true);
        h.Frames(1);
    }
    // Taken mid-carry, with the finger still down.
    EXPECT_TRUE(h.Logged(" Collide Item is =Glue"));
    EXPECT_EQ(GameManager::Instance().PickCounter, 1);
    EXPECT_EQ(item->tag(), "Untagged");
    EXPECT_FALSE(item->GetComponent<sw::BoxCollider>()->enabled());
    EXPECT_EQ(item->GetComponent<DragScene1>(), nullptr);
    EXPECT_EQ(sw::GetSpriteColor(h.Find("Arrow")).a, 0.0f);
    EXPECT_EQ(sw::GetSortingOrder(item), 100);
    EXPECT_EQ(Played(h.engine(), "TaskP1"), 1);
    // The test does not fix which of the 13 task sounds or 4 hit sounds is played. Adding up the
    // counts of all of them shows that exactly one of each group was heard.
    int sounds = 0, hits = 0;
    for (int n = 1; n <= 13; ++n) sounds += Played(h.engine(), "TaskSound" + std::to_string(n));
    for (int n = 1; n <= 4; ++n) hits += Played(h.engine(), "Hit" + std::to_string(n));
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(hits, 1);
    sw::Vec3 snapped = item->position();
    EXPECT_FLOAT_EQ(snapped.x, 0);
    EXPECT_FLOAT_EQ(snapped.y, -2.15f);

    // The later release, far from the belt, changes nothing.
    h.Frames(3);
    h.PointerAt({-5, 3, 0}, false);
    h.Frames(1);
    // Just a lower bound, because the ride to the right may already have begun. Following the
    // released pointer would have put x at -5.
    EXPECT_GT(item->position().x, -0.01f);
    EXPECT_FLOAT_EQ(item->position().y, -2.15f);
    EXPECT_EQ(sw::GetSortingOrder(item), 100);
    EXPECT_EQ(sw::GetSpriteColor(h.Find("Arrow")).a, 0.0f);
    EXPECT_TRUE(sw::HashTween::IsPaused(item));

    // The ride is a 0.2 s wait and 2.5 s of travel, so 2.8 s is enough to reach x = 8.
    h.Run(2.8f);
    EXPECT_NEAR(item->position().x, 8, 1e-3f);
    EXPECT_NEAR(item->position().y, -2.15f, 1e-3f);
    // Taken once: pressing it again does nothing.
    h.Tap(item->position());
    EXPECT_EQ(h.CountLogged(" Collide Item is =Glue"), 1);
    EXPECT_EQ(GameManager::Instance().PickCounter, 1);
}

TEST_F(Scene1, ADropBesideTheBeltPutsTheIngredientBack) {
    ClosePopup();
    sw::SceneObject* item = h.Find("Milk");
    sw::Vec3 start = item->position();
    const sw::Vec3 beside{3.5f, 0.5f, 0};
    h.PointerAt(start, true);
    h.Frames(1);
    // Unlike the carry onto the belt, this loop has no early exit: the item has to stay draggable
    // all the way to the drop point.
    for (int i = 1; i <= 20; ++i) {
        h.PointerAt(start + (beside - start) * (float(i) / 20), true);
        h.Frames(1);
    }
    EXPECT_NEAR(item->position().x, beside.x, 1e-3f);  // carried there
    EXPECT_NEAR(item->position().y, beside.y, 1e-3f);
    h.PointerAt(beside, false);
    h.Frames(1);
    // Exact equality one frame after the release: the item is put back at once instead of gliding
    // home. Its order returns to 10 and its tweens run again, whereas a taken item keeps order 100
    // and stays paused.
    EXPECT_EQ(item->position(), start);
    EXPECT_EQ(sw::GetSortingOrder(item), 10);
    EXPECT_EQ(item->tag(), "PickItems");
    EXPECT_EQ(sw::GetSpriteColor(h.Find("Arrow")).a, 0.0f);
    EXPECT_FALSE(sw::HashTween::IsPaused(item));
    EXPECT_EQ(GameManager::Instance().PickCounter, 0);
    EXPECT_FALSE(h.Logged(" Collide Item is =Milk"));
}

// The first row is the control: it shows that this carry works, so the other rows fail to take the
// item because of the changed name or tag and nothing else.
TEST(Scene1Zone, OnlyTheZoneNamedBeltColliderTakesOnlyPickItems) {
    struct Case {
        const char* zoneName;
        const char* itemTag;
        bool taken;
    } cases[] = {
        {"BeltCollider", "PickItems", true},
        {"SideBelt", "PickItems", false},
        {"BeltCollider", "Untagged", false},
        {"BeltCollider", "Bottle", false},
    };
    for (const Case& c : cases) {
        // Each row renames objects and may use up an item, so it gets its own scene. Row one ends
        // with a count of 1 and row two expects 0, so the count has to start from zero after each
        // load.
        swtest::Harness fresh;
        ASSERT_TRUE(fresh.Load("scene1"));
        fresh.Run(1.1f);
        fresh.TapObject("OkBtn");
        fresh.Run(1.3f);
        fresh.Find("BeltCollider")->setName(c.zoneName);
        sw::SceneObject* item = fresh.Find("Honey");
        item->setTag(c.itemTag);
        fresh.Drag(item->position(), kOnBelt, 20);
        EXPECT_EQ(fresh.Logged(" Collide Item is =Honey"), c.taken) << c.zoneName << " / " << c.itemTag;
        EXPECT_EQ(GameManager::Instance().PickCounter, c.taken ? 1 : 0) << c.zoneName << " / " << c.itemTag;
        // The left side is true when the component is gone, which must agree with the taken
        // column.
        EXPECT_EQ(item->GetComponent<DragScene1>() == nullptr, c.taken) << c.zoneName << " / " << c.itemTag;
    }
}

TEST_F(Scene1, TwentyTwoNeverCompleteTheTwentyThirdCompletesOnce) {
    ClosePopup();
    auto items = Ingredients();
    ASSERT_EQ(items.size(), 23u);
    // The condition i + 1 < size leaves out the last item: with 23 items, i runs from 0 to 21 and
    // 22 are delivered.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) PutOnBelt(items[i]);
    EXPECT_EQ(GameManager::Instance().PickCounter, 22);
    // Far longer than the 1.5 s between the last item and the celebration, so a celebration
    // wrongly started at 22 would show up here.
    h.Run(6);
    scene1* step = h.Find("scene1")->GetComponent<scene1>();
    EXPECT_TRUE(step->Next);
    EXPECT_EQ(Played(h.engine(), "EndP1"), 0);
    EXPECT_FALSE(h.Find("GoodText")->GetComponent<sw::Animator>()->enabled());

    PutOnBelt(items.back());
    // Next turns false together with the counter reset. It is true while the step is still waiting
    // for its full count.
    EXPECT_FALSE(step->Next);
    EXPECT_EQ(GameManager::Instance().PickCounter, 0);  // reset the moment it is seen
    // Counted after the last item was taken, because the belt's own sound for an item can also be
    // TaskSound6. Only the increase belongs to the celebration.
    int taskSound6 = Played(h.engine(), "TaskSound6");
    ASSERT_TRUE(h.RunUntil([&] { return Played(h.engine(), "EndP1") > 0; }, 3));
    // 1.5 s after the frame that took the 23rd ingredient.
    EXPECT_NEAR(LastTime(h.engine(), "EndP1") - LastTime(h.engine(), "TaskP1"), 1.5f, 0.02f);
    EXPECT_EQ(Played(h.engine(), "TaskSound6"), taskSound6 + 1);
    EXPECT_TRUE(h.Find("GoodText")->GetComponent<sw::Animator>()->enabled());
    EXPECT_EQ(GameManager::Instance().PickCounter, 0);  // while the celebration runs

    h.Run(3.2f);  // 1 s delay and the 2 s jump
    sw::SceneObject* next = h.Find("NextBtn");
    EXPECT_NEAR(next->position().x, 5.4f, 1e-4f);
    EXPECT_NEAR(next->position().y, -2.45f, 1e-4f);
    EXPECT_TRUE(sw::IsButtonInteractable(next));
    // Extra time in which a second celebration or a second take of the last item would be noticed.
    h.Run(5);
    EXPECT_EQ(Played(h.engine(), "EndP1"), 1);
    EXPECT_EQ(h.CountLogged(" Collide Item is =" + items.back()->name()), 1);

    h.TapObject("NextBtn");
    EXPECT_EQ(h.engine().requestedScene(), "scene2");
}

// Sets the counter by hand to show that the test is for equality: 24 does nothing for 3 s, while
// 23 is noticed within one frame.
TEST_F(Scene1, TheCheckWantsExactlyTwentyThree) {
    GameManager::Instance().PickCounter = 24;
    h.Run(3);
    EXPECT_TRUE(h.Find("scene1")->GetComponent<scene1>()->Next);
    EXPECT_EQ(Played(h.engine(), "EndP1"), 0);
    GameManager::Instance().PickCounter = 23;
    h.Frames(1);
    EXPECT_FALSE(h.Find("scene1")->GetComponent<scene1>()->Next);
    EXPECT_EQ(GameManager::Instance().PickCounter, 0);
}

}  // namespace

namespace {

TEST_F(Scene1, EveryTimedActionEndsNeitherEarlyNorLate) {
    swtest::FreshGameState();
    auto items = Ingredients();
    ASSERT_EQ(items.size(), 23u);
    // Each entry holds a label, the expected seconds, a condition for being done and, where
    // something must set it off, a starting action. Entries without one wait for what an earlier
    // entry began.
    std::vector<swtest::TimedAction> run{
        {"the popup grows", 1, [&] { return sw::IsButtonInteractable(h.Find("OkBtn")); }},
        {"the popup shrinks (0.15 s wait, 1 s)", 1.15f,
         [&] { return h.Find("PopUp") == nullptr && Played(h.engine(), "ButtonSound5") == 1; },
         [&] { h.TapObject("OkBtn"); }},
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        sw::SceneObject* item = items[i];
        // Captures item by value, since the stored function is called after this loop pass has
        // ended.
        auto onBelt = [this, item] {
            ASSERT_TRUE(swtest::CarryUntilTaken(h, item, h.Find("BeltCollider")->position(), [item] {
                return !item->GetComponent<DragScene1>();
            })) << item->name();
        };
        // Exact comparison on purpose: a tolerance would let the ride count as finished shortly
        // before it reaches its end point.
        auto arrived = [item] { return item->position().x == 8 && item->position().y == -2.15f; };
        if (i + 1 < items.size()) {
            run.push_back({"rides the belt (0.2 s wait, 2.5 s): " + item->name(), 2.7f, arrived, onBelt});
        } else {
            // The last one is still riding when the celebration begins.
            run.push_back({"the celebration, 1.5 s after the last", 1.5f,
                           [&] { return h.Find("GoodText")->GetComponent<sw::Animator>()->enabled(); },
                           onBelt});
            // The whole ride takes 2.7 s and 1.5 s of it passed before the celebration, which
            // leaves 1.2 s.
            run.push_back({"the last rides the belt: " + item->name(), 1.2f, arrived});
        }
    }
    // The jump ends 3 s after the celebration starts, and the last ride used 1.2 s of that, so 1.8
    // s remain.
    run.push_back({"the next button jumps (1 s wait, 2 s)", 1.8f, [&] {
                       sw::Vec3 p = h.Find("NextBtn")->position();
                       return p.x == 5.4f && p.y == -2.45f;
                   }});
    swtest::ExpectEachOnTime(h, run);
}

}  // namespace

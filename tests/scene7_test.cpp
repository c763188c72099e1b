// Step 7 on its real scene: bottles packed one by one, the closed box loaded onto the bus,
// the bus's drives, the celebration, and a second visit of the scene in one run.
#include "steps/scene7.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "interaction/DragScene7.h"
#include "platform/components/Animator.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/SpriteAnimation.h"
#include "platform/tween/HashTween.h"
#include "support/DoneOnTime.h"
#include "support/Harness.h"
#include "support/StepTest.h"

namespace {

using swtest::Played;

// World points that the carried item is steered to: a bottle ends over the packing zone, the
// closed box over the bus door. They are fixed numbers, so moving either zone in the scene content
// means changing them here too.
const sw::Vec3 kBoxZone{0.6f, -2.2f, 0};
const sw::Vec3 kBusDoor{2.315f, 0.03f, 0};

std::string Bottle(int k) {
    return "Bottle" + std::to_string(k);
}

// The arrows are shown and hidden through their sprite's alpha, so the tests read 1 or 0 here
// instead of asking whether the object is active.
float Alpha(swtest::Harness& h, const char* name) {
    return sw::GetSpriteColor(h.Find(name)).a;
}

// An object with no BoxCollider counts as off, the same as one whose collider is disabled.
bool ColliderOn(const sw::SceneObject* o) {
    auto* c = o->GetComponent<sw::BoxCollider>();
    return c && c->enabled();
}

// Each test gets its own harness with the scene loaded from scratch. The shared game state is
// reset before the load, because GameManager is reached through a single instance and would
// otherwise carry one test's counters into the next. A failed load in SetUp keeps the test body
// from running.
class Scene7 : public ::testing::Test {
protected:
    void SetUp() override {
        swtest::FreshGameState();
        ASSERT_TRUE(h.Load("scene7"));
    }

    scene7* step() { return h.Find("scene7")->GetComponent<scene7>(); }
    // Bottles are numbered from 1 as in their object names, while the array starts at 0: bottle(1)
    // is Bottles[0]. k must lie in 1 to kBottles, since 0 would wrap to a huge index.
    sw::SceneObject* bottle(int k) { return step()->Bottles[std::size_t(k - 1)]; }

    // Runs until bottle k waits on the belt, draggable, its start place taken.
    void WaitForBottle(int k) {
        // The drag component appearing is the sign that a bottle is in play. The first needs 3.75
        // s and later ones 2.75 s, so 6 s is only an upper limit. A failed ASSERT leaves this
        // helper, not the calling test.
        ASSERT_TRUE(h.RunUntil([&] { return bottle(k)->GetComponent<DragScene7>() != nullptr; }, 6))
            << Bottle(k);
        // One more frame lets the new drag component start and note the bottle's place before a
        // pointer moves it.
        h.Frames(1);
    }

    // Carries bottle k into the box and waits until it has landed in its slot.
    void PackBottle(int k) {
        WaitForBottle(k);
        sw::SceneObject* b = bottle(k);
        // The zone taking the bottle is seen by the drag component going away, which happens
        // before the flight into the slot.
        ASSERT_TRUE(swtest::CarryUntilTaken(h, b, kBoxZone, [b] { return !b->GetComponent<DragScene7>(); }))
            << Bottle(k);
        // The scale stays 1 during the flight and becomes 0.3 on landing, so anything below 0.5
        // means landed. Wait and flight take 1.2 s together, inside the 2 s limit.
        ASSERT_TRUE(h.RunUntil([b] { return b->localScale().x < 0.5f; }, 2)) << Bottle(k);
    }

    // The order matters: the next bottle only sets out once the one before has landed, so waiting
    // for a later one first would time out.
    void PackAll() {
        for (int k = 1; k <= scene7::kBottles; ++k) PackBottle(k);
    }

    // Everything up to the moment the box can be carried onto the waiting bus.
    void BoxReady() {
        PackAll();
        // The wait spans the box's hop, the bus driving in and its door opening; only then does
        // the box get its drag component.
        ASSERT_TRUE(h.RunUntil([&] { return h.Find("PackBox")->GetComponent<DragScene7>() != nullptr; }, 12));
        h.Frames(1);
    }

    swtest::Harness h;
};

TEST_F(Scene7, OnlyTheBottleInPlayCanBeDraggedAndItsArrowShows) {
    EXPECT_EQ(scene7::InstanceScene7, step());
    EXPECT_EQ(Played(h.engine(), "EndP2"), 1);
    EXPECT_FALSE(sw::IsButtonInteractable(h.Find("NextBtn")));
    for (int k = 1; k <= scene7::kBottles; ++k) {
        WaitForBottle(k);
        EXPECT_EQ(step()->counter, k);
        EXPECT_EQ(GameManager::Instance().Counter, k);
        EXPECT_NEAR(bottle(k)->position().x, -4.85f, 1e-4f);
        EXPECT_EQ(Alpha(h, "Arrow1"), 1.0f) << Bottle(k);
        EXPECT_FALSE(sw::HashTween::IsPaused(h.Find("Arrow1")));
        // The belt has stopped under the waiting bottle.
        EXPECT_TRUE(sw::HashTween::IsPaused(h.Find("BeltWheel1")));
        EXPECT_FALSE(h.Find("Belt")->GetComponent<sw::SpriteAnimation>()->playing());
        // Checking every bottle against each one in play also covers those already packed, which
        // must not become draggable again or get their collider back.
        for (int other = 1; other <= scene7::kBottles; ++other) {
            bool inPlay = other == k;
            EXPECT_EQ(bottle(other)->GetComponent<DragScene7>() != nullptr, inPlay)
                << Bottle(k) << " / " << Bottle(other);
            EXPECT_EQ(ColliderOn(bottle(other)), inPlay) << Bottle(k) << " / " << Bottle(other);
        }
        sw::SceneObject* b = bottle(k);
        ASSERT_TRUE(swtest::CarryUntilTaken(h, b, kBoxZone, [b] { return !b->GetComponent<DragScene7>(); }));
        ASSERT_TRUE(h.RunUntil([b] { return b->localScale().x < 0.5f; }, 2));
        // It runs again for the next bottle; after the sixth it stays still.
        EXPECT_EQ(h.Find("Belt")->GetComponent<sw::SpriteAnimation>()->playing(), k < scene7::kBottles)
            << Bottle(k);
        EXPECT_EQ(sw::HashTween::IsPaused(h.Find("BeltWheel1")), k == scene7::kBottles) << Bottle(k);
    }
}

TEST_F(Scene7, ABottleLetGoOutsideTheBoxGoesBackAndTheArrowsSwapBack) {
    // Three points away from the packing zone, each of which must send the bottle back to its
    // start.
    const struct {
        const char* where;
        sw::Vec3 at;
    } drops[] = {
        {"over the belt", {-3.5f, -2.0f, 0}},
        {"up in the sky", {-1.0f, 3.5f, 0}},
        {"over the factory wall", {-7.2f, 1.5f, 0}},
    };
    WaitForBottle(1);
    sw::SceneObject* b = bottle(1);
    sw::Vec3 start = b->position();
    for (const auto& d : drops) {
        h.PointerAt(start, true);
        h.Frames(1);
        // A press lifts the bottle above the scene at 100 and keeps its child one higher, so the
        // two stay in the right order while carried. The order it had before, 20, is saved in
        // GameManager and restored after the drop.
        EXPECT_EQ(sw::GetSortingOrder(b), 100) << d.where;
        EXPECT_EQ(sw::GetSortingOrder(b->GetChild(0)), 101) << d.where;
        EXPECT_EQ(Alpha(h, "Arrow1"), 0.0f) << d.where;
        EXPECT_EQ(Alpha(h, "Arrow2"), 1.0f) << d.where;
        EXPECT_EQ(GameManager::Instance().DragSortOrder, 20) << d.where;
        swtest::CarryAndDrop(h, b, d.at);
        EXPECT_EQ(b->position(), start) << d.where;
        EXPECT_EQ(sw::GetSortingOrder(b), 20) << d.where;
        EXPECT_EQ(sw::GetSortingOrder(b->GetChild(0)), 21) << d.where;
        EXPECT_EQ(Alpha(h, "Arrow1"), 1.0f) << d.where;
        EXPECT_EQ(Alpha(h, "Arrow2"), 0.0f) << d.where;
        // Only alpha changes: the arrows keep their colour.
        EXPECT_EQ(sw::GetSpriteColor(h.Find("Arrow1")).r, 1.0f) << d.where;
        ASSERT_NE(b->GetComponent<DragScene7>(), nullptr) << d.where;
    }
    // Each press logs the saved order once, so three drops give three lines, all with 20. A bottle
    // whose order was not restored after a drop would log 100 at the next press.
    EXPECT_EQ(h.CountLogged("SortOrder =20"), int(std::size(drops)));
    EXPECT_EQ(GameManager::Instance().DragSortOrder, 20);
    EXPECT_FALSE(h.Logged(" Collide with Packing Box the  Bottle is =Bottle1"));
    EXPECT_EQ(step()->counter, 1);
}

// Every case builds its own harness and resets the shared state, because packing the bottle
// changes the scene for good.
TEST(Scene7Zone, PackingGivesBackTheSortingOrderSavedAtThePress) {
    // The zone reads the order the press saved in the shared state, not the bottle's own.
    const struct {
        const char* what;
        int changedMidCarry;  // -1: left alone
        int expected;
    } cases[] = {
        {"as saved at the press", -1, 20},
        {"changed while carried", 55, 55},
    };
    for (const auto& c : cases) {
        swtest::Harness fresh;
        swtest::FreshGameState();
        ASSERT_TRUE(fresh.Load("scene7"));
        scene7* s = fresh.Find("scene7")->GetComponent<scene7>();
        sw::SceneObject* b = s->Bottles[0];
        ASSERT_TRUE(fresh.RunUntil([b] { return b->GetComponent<DragScene7>() != nullptr; }, 6));
        fresh.Frames(1);
        fresh.PointerAt(b->position(), true);
        fresh.Frames(1);
        // This is written after the press, so it replaces the 20 just saved. With 55 the packed
        // bottle must end at 55 and its child at 56; -1 keeps the saved value and gives 20 and 21.
        if (c.changedMidCarry >= 0) GameManager::Instance().DragSortOrder = c.changedMidCarry;
        ASSERT_TRUE(
            swtest::CarryUntilTaken(fresh, b, kBoxZone, [b] { return !b->GetComponent<DragScene7>(); }));
        EXPECT_TRUE(fresh.Logged(" Collide with Packing Box the  Bottle is =Bottle1")) << c.what;
        EXPECT_EQ(sw::GetSortingOrder(b), c.expected) << c.what;
        EXPECT_EQ(sw::GetSortingOrder(b->GetChild(0)), c.expected + 1) << c.what;
        EXPECT_EQ(Alpha(fresh, "Arrow1"), 0.0f) << c.what;
        EXPECT_EQ(Alpha(fresh, "Arrow2"), 0.0f) << c.what;
        EXPECT_FALSE(ColliderOn(b)) << c.what;
        // Snapped 1.5 above the zone, then a 0.2 s wait and a 1 s flight into slot 1.
        sw::Vec3 zone = fresh.Find("PackingCollider")->localPosition();
        // This must be read right after the zone takes the bottle, while the 0.2 s wait still
        // holds it at the snap point.
        EXPECT_EQ(b->localPosition(), (sw::Vec3{zone.x, zone.y + 1.5f, zone.z})) << c.what;
        // 1.1 s is just short of the 1.2 s that wait and flight take, so the scale must still be
        // full. The further 0.15 s brings it to 1.25 s, past the landing.
        fresh.Run(1.1f);
        EXPECT_EQ(b->localScale().x, 1.0f) << c.what;
        fresh.Run(0.15f);
        // A world position is compared with a local one: the flight ends on the slot's local
        // coordinates taken as a world point.
        EXPECT_EQ(b->position(), s->BottlesInside[0]->localPosition()) << c.what;
        EXPECT_EQ(b->localScale(), (sw::Vec3{0.3f, 0.3f, 0.3f})) << c.what;
        EXPECT_EQ(s->counter, 2) << c.what;  // the next bottle is on its way
        int sounds = 0;
        // Which of the thirteen sounds plays is left open; the plays over all of them must add up
        // to exactly one.
        for (int n = 1; n <= 13; ++n) sounds += Played(fresh.engine(), "TaskSound" + std::to_string(n));
        EXPECT_EQ(sounds, 1) << c.what;
    }
}

TEST_F(Scene7, AfterTheSixthBottleTheCountersReadZeroAndTheOpenBoxIsGone) {
    PackAll();
    // The count goes 1 to 6 and then back to 0, not on to 7, and the step's own counter and the
    // shared one must agree.
    EXPECT_EQ(step()->counter, 0);
    EXPECT_EQ(GameManager::Instance().Counter, 0);
    for (int i = 0; i < scene7::kBottles; ++i) {
        EXPECT_FALSE(step()->Bottles[std::size_t(i)]->activeSelf()) << i;
        EXPECT_FALSE(step()->BottlesInside[std::size_t(i)]->activeSelf()) << i;
    }
    EXPECT_FALSE(step()->OpenBox->activeSelf());
    EXPECT_TRUE(step()->PackBox->activeSelf());
    EXPECT_FALSE(ColliderOn(h.Find("PackingCollider")));
    // Collects the two kinds of log line in the order they were written. rfind with position 0
    // matches only at the start of a line, so it works as a prefix test.
    std::vector<std::string> packed, orders;
    for (auto& line : h.log()) {
        if (line.rfind(" Collide with Packing Box the  Bottle is =", 0) == 0) packed.push_back(line);
        if (line.rfind("SortOrder =", 0) == 0) orders.push_back(line);
    }
    std::vector<std::string> wantPacked, wantOrders;
    for (int k = 1; k <= 6; ++k) {
        wantPacked.push_back(" Collide with Packing Box the  Bottle is =" + Bottle(k));
        // The bottles' sorting orders go up in twos, from 20 for the first to 30 for the sixth,
        // which leaves the odd number above each for its child.
        wantOrders.push_back("SortOrder =" + std::to_string(18 + 2 * k));
    }
    // Comparing whole lists catches a bottle packed twice, skipped or out of turn, which a plain
    // count could miss.
    EXPECT_EQ(packed, wantPacked);
    EXPECT_EQ(orders, wantOrders);
    // The closed box hops in place; not draggable until the bus is there.
    sw::Vec3 place = step()->PackBox->position();
    // Two samples of one hop: at 0.3 s the box is clearly off the ground, and at 0.75 s it is back
    // on its place.
    h.Run(0.3f);
    EXPECT_GT(step()->PackBox->position().y, place.y + 0.1f);
    h.Run(0.45f);
    EXPECT_EQ(step()->PackBox->position(), place);
    EXPECT_EQ(step()->PackBox->GetComponent<DragScene7>(), nullptr);
    EXPECT_FALSE(ColliderOn(step()->PackBox));
}

TEST_F(Scene7, TheBusDrivesTakeTheirDistanceOverFour) {
    PackAll();
    sw::SceneObject* bus = h.Find("Bus");
    sw::SceneObject* tyre = h.Find("tyre1");
    // The start is read from the scene, so the expected time follows wherever the content parks
    // the bus.
    const float x0 = bus->position().x;
    // Each leg names its target x and what must happen before the bus moves. The drive in starts
    // by itself once the bottles are packed; the drive off needs the box to be carried aboard
    // first.
    const struct {
        const char* leg;
        float to;
        std::function<void()> before;
    } legs[] = {
        {"drive in", 2, [] {}},
        {"drive off", 10,
         [&] {
             EXPECT_TRUE(sw::HashTween::IsPaused(tyre));
             ASSERT_TRUE(
                 h.RunUntil([&] { return h.Find("PackBox")->GetComponent<DragScene7>() != nullptr; }, 3));
             h.Frames(1);
             sw::SceneObject* box = h.Find("PackBox");
             ASSERT_TRUE(swtest::CarryUntilTaken(h, box, kBusDoor,
                                                 [box] { return !box->GetComponent<DragScene7>(); }));
         }},
    };
    float from = x0;
    for (const auto& l : legs) {
        l.before();
        // The bus stands still between legs, so the first change of x marks the start of the
        // drive.
        ASSERT_TRUE(h.RunUntil([&] { return bus->position().x != from; }, 8)) << l.leg;
        // Motion is noticed only after a frame has already moved the bus, so the start is set back
        // by one frame of 1/60 s.
        float start = h.engine().time() - 1.0f / 60;
        EXPECT_FALSE(sw::HashTween::IsPaused(tyre)) << l.leg;
        EXPECT_GE(sw::HashTween::Count(tyre), 1) << l.leg;
        ASSERT_TRUE(h.RunUntil([&] { return bus->position().x == l.to; }, 8)) << l.leg;
        float took = h.engine().time() - start;
        // At 4 units a second the leg from 2 to 10 takes 8 / 4 = 2 s. The tolerance is one and a
        // half frames, as the end too is only seen at a frame boundary.
        EXPECT_NEAR(took, (l.to - from) / 4, 1.5f / 60) << l.leg;
        EXPECT_FLOAT_EQ(bus->position().y, 0.33f) << l.leg;
        from = l.to;
        h.Frames(1);
    }
    // Parked at the bay the tyres stood still; on the way out they turn again, in a loop.
    EXPECT_FALSE(sw::HashTween::IsPaused(tyre));
    // The count makes sure a tween still exists on the tyre after the drive has ended.
    EXPECT_GE(sw::HashTween::Count(tyre), 1);
}

TEST_F(Scene7, TheBoxLetGoOutsideTheBusGoesBackAndTheArrowsSwapBack) {
    BoxReady();
    sw::SceneObject* box = h.Find("PackBox");
    EXPECT_EQ(Alpha(h, "Arrow2"), 1.0f);
    // The door stands open at -1; once the box is loaded it slides to 0.315.
    EXPECT_NEAR(h.Find("Door")->localPosition().x, -1, 1e-4f);
    sw::Vec3 start = box->position();
    // A marker value that must survive every press of the box. Were the box to save its order as a
    // bottle does, this would change.
    GameManager::Instance().DragSortOrder = -7;
    int orderLines = 0;
    // Counts the lines the six bottles have already logged. The same count is subtracted after the
    // drops, so a result of 0 means the box added none.
    for (auto& line : h.log()) orderLines += line.rfind("SortOrder =", 0) == 0;
    // None of these carries the box across the bus door on the way.
    const sw::Vec3 drops[] = {{-4.5f, -2.0f, 0}, {6.5f, -3.5f, 0}, {-3.0f, 3.5f, 0}};
    for (sw::Vec3 at : drops) {
        h.PointerAt(start, true);
        h.Frames(1);
        // The box uses the same carried order as a bottle, but goes back to 30 without help from
        // the shared state.
        EXPECT_EQ(sw::GetSortingOrder(box), 100);
        EXPECT_EQ(Alpha(h, "Arrow3"), 1.0f);
        EXPECT_EQ(Alpha(h, "Arrow2"), 0.0f);
        swtest::CarryAndDrop(h, box, at);
        EXPECT_EQ(box->position(), start) << at.x << ", " << at.y;
        EXPECT_EQ(sw::GetSortingOrder(box), 30);
        EXPECT_EQ(Alpha(h, "Arrow3"), 0.0f);
        EXPECT_EQ(Alpha(h, "Arrow2"), 1.0f);
    }
    // The box saves no order.
    EXPECT_EQ(GameManager::Instance().DragSortOrder, -7);
    for (auto& line : h.log()) orderLines -= line.rfind("SortOrder =", 0) == 0;
    EXPECT_EQ(orderLines, 0);
    EXPECT_FALSE(h.Logged(" Collide with Bus the  Box is =PackBox"));
}

TEST_F(Scene7, TheLoadedBoxShrinksInTheDoorwayThenTheBusLeavesAndTheStepCompletes) {
    BoxReady();
    sw::SceneObject* box = h.Find("PackBox");
    ASSERT_TRUE(
        swtest::CarryUntilTaken(h, box, kBusDoor, [box] { return !box->GetComponent<DragScene7>(); }));
    EXPECT_EQ(h.CountLogged(" Collide with Bus the  Box is =PackBox"), 1);
    EXPECT_FALSE(ColliderOn(box));
    EXPECT_EQ(Alpha(h, "Arrow2"), 0.0f);
    EXPECT_EQ(Alpha(h, "Arrow3"), 0.0f);
    // The box snaps to a point 2 to the right of the fifth child of the bus zone's parent. The
    // child is found by index, so reordering those children in the scene breaks this check.
    sw::Vec3 r = h.Find("BusCollider")->parent()->GetChild(4)->localPosition();
    EXPECT_EQ(box->localPosition(), (sw::Vec3{r.x + 2, r.y, r.z}));
    // The shrink takes 1.5 s; the extra 0.05 s puts the check just past its end. The door's 1.5 s
    // is sampled the same way.
    h.Run(1.55f);
    EXPECT_EQ(box->localScale(), (sw::Vec3{0, 0, 0}));
    h.Run(1.55f);  // the door slides shut
    EXPECT_NEAR(h.Find("Door")->localPosition().x, 0.315f, 1e-4f);
    ASSERT_TRUE(h.RunUntil([&] { return h.Find("Bus")->position().x == 10; }, 3));
    EXPECT_EQ(Played(h.engine(), "StarPP1"), 0);
    // The next button jumps in (1 s wait, 2 s), then the celebration and the button.
    sw::SceneObject* next = h.Find("NextBtn");
    // Waiting 2.9 s of the 3 s shows that the button does not come on early; the 0.3 s limit below
    // shows that it does not come late.
    h.Run(2.9f);
    EXPECT_FALSE(sw::IsButtonInteractable(next));
    ASSERT_TRUE(h.RunUntil([&] { return sw::IsButtonInteractable(next); }, 0.3f));
    EXPECT_NEAR(next->position().x, 5.25f, 1e-4f);
    EXPECT_NEAR(next->position().y, -1.25f, 1e-4f);
    EXPECT_EQ(Played(h.engine(), "StarPP1"), 1);
    // At least once, not exactly once: the sound played for a packed bottle can be this one too.
    EXPECT_GE(Played(h.engine(), "TaskSound6"), 1);
    EXPECT_TRUE(h.Find("GoodText")->GetComponent<sw::Animator>()->enabled());
    h.TapObject("NextBtn");
    EXPECT_EQ(h.engine().requestedScene(), "scene8");
}

TEST(Scene7Zone, ThePackingZoneTakesOnlyTheBottleInPlay) {
    // The first case is the accepted one; each of the others changes a single condition, the
    // counter or the zone's name, and must be refused.
    const struct {
        const char* what;
        const char* zone;  // the zone object, renamed to `zoneName`
        const char* zoneName;
        int counter;       // GameManager.Counter while bottle 1 is carried
        const char* line;  // logged if taken
        bool taken;
    } cases[] = {
        {"the bottle in play", "PackingCollider", "PackingCollider", 1,
         " Collide with Packing Box the  Bottle is =Bottle1", true},
        {"a bottle not in play", "PackingCollider", "PackingCollider", 2,
         " Collide with Packing Box the  Bottle is =Bottle1", false},
        {"a zone with another name", "PackingCollider", "SideBox", 1,
         " Collide with Packing Box the  Bottle is =Bottle1", false},
    };
    for (const auto& c : cases) {
        swtest::Harness fresh;
        swtest::FreshGameState();
        ASSERT_TRUE(fresh.Load("scene7"));
        sw::SceneObject* b = fresh.Find("Bottle1");
        ASSERT_TRUE(fresh.RunUntil([b] { return b->GetComponent<DragScene7>() != nullptr; }, 6));
        fresh.Frames(1);
        fresh.Find(c.zone)->setName(c.zoneName);
        fresh.PointerAt(b->position(), true);
        fresh.Frames(1);
        // Set only after the press, so the bottle is already in hand when the shared counter says
        // that another one is in play.
        GameManager::Instance().Counter = c.counter;
        // A refused bottle never loses its drag component, so these cases carry and drop instead
        // of waiting for it to be taken. The log line and the component must then tell the same
        // story.
        swtest::CarryAndDrop(fresh, b, kBoxZone);
        EXPECT_EQ(fresh.Logged(c.line), c.taken) << c.what;
        EXPECT_EQ(b->GetComponent<DragScene7>() == nullptr, c.taken) << c.what;
    }
}

TEST_F(Scene7, TheBusZoneTakesOnlyTheBox) {
    BoxReady();
    sw::SceneObject* box = h.Find("PackBox");
    // Renamed only after BoxReady, which finds the box by name. The pointer taken before stays
    // usable, and the log line is searched for with the new name.
    box->setName("Crate");
    swtest::CarryAndDrop(h, box, kBusDoor);
    EXPECT_FALSE(h.Logged(" Collide with Bus the  Box is =Crate"));
    EXPECT_NE(box->GetComponent<DragScene7>(), nullptr);
}

TEST(Scene7Visits, ASecondVisitInOneRunSetsItsOwnInstance) {
    swtest::FreshGameState();
    swtest::Harness h;
    ASSERT_TRUE(h.Load("scene7"));
    scene7* first = h.Find("scene7")->GetComponent<scene7>();
    EXPECT_EQ(scene7::InstanceScene7, first);
    // After 2 s the first bottle is still on its way, so the scene is left with its actions
    // running.
    h.Run(2);
    ASSERT_TRUE(h.Load("scene1"));
    // Leaving the step must clear the static pointer, or it would go on pointing at an object of
    // the unloaded scene.
    EXPECT_EQ(scene7::InstanceScene7, nullptr);
    // The shared state is not reset between visits, so the scene itself must bring the counters
    // from 2 back to 0. The second visit comes from scene1, the third loads scene7 straight over
    // itself.
    for (int visit = 2; visit <= 3; ++visit) {
        ASSERT_TRUE(h.Load("scene7"));
        scene7* again = h.Find("scene7")->GetComponent<scene7>();
        EXPECT_EQ(scene7::InstanceScene7, again) << visit;
        EXPECT_EQ(again->counter, 0) << visit;
        EXPECT_EQ(GameManager::Instance().Counter, 0) << visit;
        // Packing works on this visit: the bottle lands in this scene's slot.
        sw::SceneObject* b = again->Bottles[0];
        ASSERT_TRUE(h.RunUntil([b] { return b->GetComponent<DragScene7>() != nullptr; }, 6)) << visit;
        h.Frames(1);
        ASSERT_TRUE(swtest::CarryUntilTaken(h, b, kBoxZone, [b] { return !b->GetComponent<DragScene7>(); }))
            << visit;
        h.Run(1.3f);
        EXPECT_EQ(b->position(), again->BottlesInside[0]->localPosition()) << visit;
        EXPECT_EQ(again->counter, 2) << visit;
    }
}

}  // namespace

namespace {

TEST_F(Scene7, EveryTimedActionEndsNeitherEarlyNorLateAndBothTyresGoAlong) {
    sw::SceneObject* bus = h.Find("Bus");
    const float waiting = bus->position().x;
    sw::SceneObject* tyres[] = {h.Find("tyre1"), h.Find("tyre2")};
    // A tyre turns only if it has a tween and that tween is not paused. Both tyres are asked, so
    // one left behind fails the step.
    auto tyresTurning = [&] {
        for (sw::SceneObject* t : tyres)
            if (sw::HashTween::Count(t) < 1 || sw::HashTween::IsPaused(t)) return false;
        return true;
    };
    auto tyresStill = [&] { return sw::HashTween::IsPaused(tyres[0]) && sw::HashTween::IsPaused(tyres[1]); };
    // Builds the action that starts a timed step. The item is passed as a function, so it is
    // looked up when the step begins and not when the list is made. The zone's position is
    // likewise read from the scene at that moment.
    auto carry = [this](std::function<sw::SceneObject*()> item, const std::string& zone) {
        return [this, item, zone] {
            h.Frames(1);  // the drag component starts
            sw::SceneObject* o = item();
            ASSERT_TRUE(swtest::CarryUntilTaken(h, o, h.Find(zone)->position(), [o] {
                return !o->GetComponent<DragScene7>();
            })) << o->name();
        };
    };
    // Each entry has a label, the seconds it may take, the condition that ends it and, where the
    // player must act, the action that starts it. The steps follow one another, so each time
    // counts from the end of the step before.
    std::vector<swtest::TimedAction> run;
    for (int k = 1; k <= scene7::kBottles; ++k) {
        const std::string b = " (" + Bottle(k) + ")";
        // The first comes 1 s after the start, each next one as soon as the one before has landed.
        run.push_back({"rides in (0.75 s wait, 2 s)" + b, (k == 1 ? 1.0f : 0.0f) + 2.75f,
                       [this, k] { return bottle(k)->GetComponent<DragScene7>() != nullptr; }});
        run.push_back({"lands in its slot (0.2 s wait, 1 s)" + b, 1.2f,
                       [this, k] { return bottle(k)->localScale().x == 0.3f; },
                       carry([this, k] { return bottle(k); }, "PackingCollider")});
    }
    // The 1.8 s are 0.7 s of hop, the 1 s wait and the 0.1 s before the bus moves.
    run.push_back({"the box hops, 1 s wait, the bus sets off after 0.1 s with both tyres", 1.8f,
                   [&] { return bus->position().x != waiting && tyresTurning(); }});
    swtest::ExpectEachOnTime(h, run);
    // Stops here on a failure, since the times below assume that the bus has just set off.
    ASSERT_FALSE(HasFailure());

    // The drives go at 4 units a second from wherever the bus stands.
    const float parked = 2, gone = 10;
    // Worked out now and not with the first list, because the bus has already moved a little. From
    // x = -6, for example, the rest would take (2 + 6) / 4 = 2 s.
    const float in = (parked - bus->position().x) / 4;
    // The last drive is allowed 0.1 + (10 - 2) / 4 = 2.1 s. The box is loaded between the door
    // opening and the shrink, and that carry is the only thing the player does in this list.
    swtest::ExpectEachOnTime(
        h,
        {{"drives in, both tyres stop", in, [&] { return bus->position().x == parked && tyresStill(); }},
         {"the door opens", 1.5f, [&] { return h.Find("PackBox")->GetComponent<DragScene7>() != nullptr; }},
         {"the box shrinks in the doorway", 1.5f, [&] { return h.Find("PackBox")->localScale().x == 0; },
          carry([this] { return h.Find("PackBox"); }, "BusCollider")},
         {"the door closes, both tyres turn again", 1.5f, [&] { return tyresTurning(); }},
         {"drives off (0.1 s wait)", 0.1f + (gone - parked) / 4, [&] { return bus->position().x == gone; }},
         {"the next button jumps in (1 s wait, 2 s)", 3,
          [&] { return sw::IsButtonInteractable(h.Find("NextBtn")); }}});
}

}  // namespace

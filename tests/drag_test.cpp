// The draggable-item family: the shared carry, each variant's filter, press and release
// actions, and the drop window of the mixing ingredient.
#include "interaction/Drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "interaction/DownArrowEffect.h"
#include "interaction/DragMixIngredients.h"
#include "interaction/DragScene1.h"
#include "interaction/DragScene2.h"
#include "interaction/DragScene3.h"
#include "interaction/DragScene7.h"
#include "interaction/LeftArrowEffect.h"
#include "interaction/LoopRotateFast.h"
#include "platform/Input.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/ToolkitSprite.h"
#include "platform/tween/HashTween.h"
#include "support/Harness.h"

using sw::Color;
using sw::Vec3;
using swtest::Harness;

namespace {

// The objects the variants expect around their item; "Arrow3" starts red to show that
// alpha changes keep the colour.
const std::string kStage = R"(
  {"name": "ClickSound", "components": [{"type": "AudioSource"}]},
  {"name": "Arrow", "position": [3, 3, 0], "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0]},
                                                         {"type": "LeftArrowEffect"}]},
  {"name": "Arrow1", "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 1]}]},
  {"name": "Arrow2", "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0]}]},
  {"name": "Arrow3", "components": [{"type": "SpriteRenderer", "color": [1, 0, 0, 0]}]},
  {"name": "Arrow4", "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0]}]},)";

// An item at (1, 0.5, 5) with sorting order 7 and a lid child at 8.
std::string Stage(const std::string& type, const std::string& name, const std::string& tag) {
    // The pieces join into one scene text. kStage ends with a comma, so the item can follow it
    // directly in the objects list; an entry added to kStage must keep that trailing comma.
    return R"({"objects": [)" + kStage + R"(
      {"name": ")" +
           name + R"(", "tag": ")" + tag + R"(", "position": [1, 0.5, 5],
       "components": [{"type": "SpriteRenderer", "sortingOrder": 7}, {"type": "BoxCollider", "size": [2, 2, 1]},
                      {"type": ")" +
           type + R"("}],
       "children": [{"name": "Lid", "components": [{"type": "SpriteRenderer", "sortingOrder": 8}]}]}
    ]})";
}

// The manager is one shared instance that outlives a Harness, so values set by an earlier test
// would leak into the next. These values let "Bottle2" pass by ColorSelect and "Bottle3" by
// Counter, and make BottleDrag 1 choose "Arrow3". The -1 in DragSortOrder marks "nothing saved
// yet", since the stage's item has order 7.
void ResetShared() {
    GameManager& gm = GameManager::Instance();
    gm.ColorSelect = 2;
    gm.BottleDrag = 1;
    gm.Counter = 3;
    gm.DragSortOrder = -1;
}

// Counts over the whole life of the harness, not since the last call. A second press is therefore
// expected to give 2, and a silent release leaves the number as it was.
int Sounds(Harness& h) {
    int n = 0;
    for (auto& e : h.engine().events) n += e.what == "sound" && e.name == "ClickSound";
    return n;
}

// Compares with a small tolerance because a dragged position has passed through screen coordinates
// and back. The checks do not stop the test, so a failure can report all three axes together.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// One row of the family table: the component type to put on the item, plus the name and tag that
// its filter looks at. The name also serves to find the item again after loading.
struct Member {
    std::string type, name, tag;
    bool returns;  // goes back to its start when let go outside a zone
};

// Each member with content that passes its filter.
const std::vector<Member> kMembers = {
    {"Drag", "Item", "Untagged", false},
    {"DragScene1", "Item", "PickItems", true},
    {"DragScene2", "Item", "Bottle", true},
    {"DragScene3", "Bottle2", "Untagged", true},  // ColorSelect 2
    {"DragScene7", "Bottle3", "Untagged", true},  // Counter 3
    {"DragScene7", "PackBox", "Untagged", true},
    {"DragMixIngredients", "Item", "Untagged", false},
};

// Resets the shared state, loads the stage for a member and runs its first frame; the
// item, or null on a load error.
sw::SceneObject* Open(Harness& h, const Member& m) {
    // The reset comes before the load, so hooks that run during loading or in the first frame
    // already see the known values. A test that needs another value must set it after Open, as the
    // BottleDrag cases do.
    ResetShared();
    if (!h.LoadText(Stage(m.type, m.name, m.tag))) return nullptr;
    h.Frames(1);
    return h.Find(m.name);
}

}  // namespace

// Runs one carry for the whole table and separates the kinds at the end. The press at (1.3, 0.2)
// is off the centre (1, 0.5) by (0.3, -0.3), and that difference must stay constant while the
// finger moves.
TEST(DragFamily, PressOffCentreKeepsTheDistanceCarriesAtZeroAndReleasesByKind) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.type + " on " + m.name);
        Harness h;
        sw::SceneObject* item = Open(h, m);
        ASSERT_NE(item, nullptr);
        // Hidden beforehand so that the visibility check after the release proves that the release
        // shows the cursor again.
        sw::Input::SetCursorVisible(false);

        // Pressed 0.3 right of and 0.3 below the centre; the finger's offset stays.
        h.PointerAt({1.3f, 0.2f, 0}, true);
        h.Frames(1);
        ExpectNear(item->position(), {1, 0.5f, 5});  // the press alone moves nothing
        // The expected centre is the finger minus the press offset: finger (-2, 1) gives -2 - 0.3
        // = -2.3 and 1 + 0.3 = 1.3. Depth changes from 5 to 0 with the first move.
        for (Vec3 f : {Vec3{0, 0, 0}, Vec3{-2, 1, 0}, Vec3{-2.5f, -1.5f, 0}}) {
            h.PointerAt(f, true);
            h.Frames(1);
            ExpectNear(item->position(), {f.x - 0.3f, f.y + 0.3f, 0});
        }
        // Released at the last held point, so the release itself adds no movement. An item that
        // stays is then at -2.5 - 0.3 = -2.8 and -1.5 + 0.3 = -1.2; one that returns also gets its
        // old depth 5 back.
        h.PointerAt({-2.5f, -1.5f, 0}, false);
        h.Frames(1);
        EXPECT_TRUE(sw::Input::cursorVisible());
        ExpectNear(item->position(), m.returns ? Vec3{1, 0.5f, 5} : Vec3{-2.8f, -1.2f, 0});
        // Holds for both groups: variants that raise the order to 100 while held must restore 7,
        // and the others must never have left it changed.
        EXPECT_EQ(sw::GetSortingOrder(item), 7);
        // A strict lookup of a missing name marks the engine as failed, so this also catches a
        // variant that asks for an object the stage does not have.
        EXPECT_FALSE(h.engine().failed()) << h.engine().firstError();
    }
}

TEST(DragFamily, ReturningVariantsHoldTheItemsMotionAndShowTheirArrowOnlyWhileHeld) {
    struct Case {
        Member m;
        const char* arrow;  // shown (alpha 1) while held, hidden (alpha 0) after the release
    };
    // The arrow depends on the variant and, for two of them, on more than the type: DragScene3
    // chooses by BottleDrag, and DragScene7 by whether the item is a bottle or the box.
    const Case cases[] = {
        {{"DragScene1", "Item", "PickItems", true}, "Arrow"},
        {{"DragScene2", "Item", "Bottle", true}, "Arrow2"},
        {{"DragScene3", "Bottle2", "Untagged", true}, "Arrow3"},  // BottleDrag 1
        {{"DragScene7", "Bottle3", "Untagged", true}, "Arrow2"},
        {{"DragScene7", "PackBox", "Untagged", true}, "Arrow3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m.type + " on " + c.m.name);
        Harness h;
        sw::SceneObject* item = Open(h, c.m);
        ASSERT_NE(item, nullptr);
        // Gives the item a running motion, without which the pause checks would have nothing to
        // hold. The frame after it lets the added component start before the press comes.
        item->AddComponent<LoopRotateFast>();
        h.Frames(1);
        h.PointerAt({1, 0.5f, 0}, true);
        h.Frames(1);
        EXPECT_TRUE(sw::HashTween::IsPaused(item));
        EXPECT_EQ(sw::GetSortingOrder(item), 100);
        EXPECT_EQ(Sounds(h), 1);
        // Compares alpha alone because "Arrow3" is red on this stage and DragScene7 keeps its
        // colour; a comparison with the full shown colour would fail there.
        EXPECT_EQ(sw::GetSpriteColor(h.Find(c.arrow)).a, 1);
        // Read after the press has paused the motion. Exact equality is right half a second later,
        // since no step may write the angle while the item is held.
        float spin = item->eulerAngles().z;
        h.PointerAt({-2, 1, 0}, true);
        h.Run(0.5f);
        EXPECT_EQ(item->eulerAngles().z, spin);  // carried without spinning
        h.PointerAt({-2, 1, 0}, false);
        h.Frames(1);
        EXPECT_FALSE(sw::HashTween::IsPaused(item));
        EXPECT_EQ(sw::GetSpriteColor(h.Find(c.arrow)).a, 0);
        EXPECT_EQ(Sounds(h), 1);  // the release makes no sound
    }
}

// An item that fails its variant's filter can still be carried, but gets none of the variant's
// extras. It also stays where it is let go, even though these variants return an item that passes.
TEST(DragFamily, FilterMissFollowsTheFingerAndStaysWithNoSoundArrowOrSorting) {
    const std::vector<Member> misses = {
        {"DragScene1", "Item", "Untagged", true},  {"DragScene2", "Item", "PickItems", true},
        {"DragScene3", "Bottle1", "Bottle", true},  // ColorSelect is 2
        {"DragScene7", "Bottle2", "Bottle", true},  // Counter is 3
        {"DragScene7", "Box", "Untagged", true},
    };
    for (const Member& m : misses) {
        SCOPED_TRACE(m.type + " on " + m.name);
        Harness h;
        sw::SceneObject* item = Open(h, m);
        ASSERT_NE(item, nullptr);
        // Colours are saved before the press and compared as a whole afterwards, so a change of
        // tint counts as well as a change of alpha. The later loop must visit the names in this
        // same order, because the index i pairs them up.
        std::vector<Color> arrows;
        for (const char* a : {"Arrow", "Arrow1", "Arrow2", "Arrow3", "Arrow4"})
            arrows.push_back(sw::GetSpriteColor(h.Find(a)));

        h.PointerAt({1, 0.5f, 0}, true);
        h.Frames(1);
        // Checked while the item is held, as a raised order that was restored on release would not
        // show in the later check.
        EXPECT_EQ(sw::GetSortingOrder(item), 7);
        h.Drag({1, 0.5f, 0}, {-3, 2, 0});
        ExpectNear(item->position(), {-3, 2, 0});
        EXPECT_EQ(sw::GetSortingOrder(item), 7);
        EXPECT_EQ(sw::GetSortingOrder(h.Find("Lid")), 8);
        EXPECT_EQ(Sounds(h), 0);
        // Still the value from ResetShared, so the miss did not save a sorting order.
        EXPECT_EQ(GameManager::Instance().DragSortOrder, -1);
        int i = 0;
        for (const char* a : {"Arrow", "Arrow1", "Arrow2", "Arrow3", "Arrow4"})
            EXPECT_EQ(sw::GetSpriteColor(h.Find(a)), arrows[i++]) << a;
        // The pointing arrow was not moved: it still bobs where the content put it.
        EXPECT_EQ(h.Find("Arrow")->GetComponent<DownArrowEffect>(), nullptr);
        // The content's effect may carry the arrow to the right of 3 but not to the left, so x has
        // a lower bound while y must stay at 3. A press that passes the DragScene1 filter would
        // have put the arrow at (0, -1.75) instead.
        EXPECT_GE(h.Find("Arrow")->position().x, 3.0f);
        EXPECT_NEAR(h.Find("Arrow")->position().y, 3.0f, 1e-4f);
    }
}

TEST(DragFamily, NotificationsFollowPressDragAndReleaseAndUnsubscribeStopsThem) {
    Harness h;
    sw::SceneObject* item = Open(h, {"DragScene1", "Item", "PickItems", true});
    ASSERT_NE(item, nullptr);
    // The notifications belong to the carrier inside the component, so this reference is valid for
    // as long as the component lives.
    DragCarrier& c = item->GetComponent<DragScene1>()->carrier();
    std::vector<std::string> seen;
    c.ActionDownEvent.Subscribe([&] { seen.push_back("down"); });
    // The returned number identifies this one subscription and is needed later to remove it
    // without touching "move2".
    int move = c.ActionMoveEvent.Subscribe([&] { seen.push_back("move"); });
    c.ActionMoveEvent.Subscribe([&] { seen.push_back("move2"); });
    c.ActionUpEvent.Subscribe([&] { seen.push_back("up"); });

    h.Drag({1, 0.5f, 0}, {0, 0, 0}, 2);
    // Two drag steps raise the move notification twice, and each raise calls the subscribers in
    // the order they joined. That gives the pairs move, move2, move, move2 between one down and
    // one up.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "move", "move2", "move", "move2", "up"}));

    seen.clear();
    c.ActionMoveEvent.Unsubscribe(move);
    // The second drag can start at (1, 0.5) again because this variant put the item back there on
    // the first release.
    h.Drag({1, 0.5f, 0}, {0, 0, 0}, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "move2", "up"}));
}

TEST(DragScene1Item, EachPressRestartsTheArrowBelowTheBeltAndPausesTheItemsMotion) {
    Harness h;
    sw::SceneObject* item = Open(h, {"DragScene1", "Item", "PickItems", true});
    ASSERT_NE(item, nullptr);
    sw::SceneObject* arrow = h.Find("Arrow");
    item->AddComponent<LoopRotateFast>();
    h.Frames(1);

    // The second pass starts with an arrow that has already been moved, bobbed and hidden. It
    // shows that a press sets the arrow up afresh and does not build on what the last press left.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        h.PointerAt({1, 0.5f, 0}, true);
        h.Frames(1);
        // Reached from (3, 3) on the first press and from somewhere along the bob on the second,
        // so the place must be set outright, not shifted.
        ExpectNear(arrow->position(), {0, -1.75f, 0});
        EXPECT_EQ(sw::GetSpriteColor(arrow), Color::Shown());
        EXPECT_NE(arrow->GetComponent<DownArrowEffect>(), nullptr);
        EXPECT_EQ(arrow->GetComponent<LeftArrowEffect>(), nullptr);
        // Exactly one effect, also after the second press: a restart that merely added another
        // DownArrowEffect would leave two of them moving the same arrow.
        EXPECT_EQ(arrow->GetComponents<DownArrowEffect>().size(), 1u);
        EXPECT_EQ(sw::GetSortingOrder(item), 100);
        EXPECT_EQ(Sounds(h), press);
        EXPECT_TRUE(sw::HashTween::IsPaused(item));
        float spin = item->eulerAngles().z;

        // Held still: the arrow bobs down from its new place, the item does not spin.
        h.Run(0.3f);
        EXPECT_NEAR(arrow->position().x, 0, 1e-4f);
        // The bob starts at -1.75 and must have gone down by more than 0.01, but by no more than
        // 0.2, which makes -1.95 the lowest point. The extra 1e-4 allows for rounding.
        EXPECT_LT(arrow->position().y, -1.76f);
        EXPECT_GE(arrow->position().y, -1.95f - 1e-4f);
        EXPECT_NEAR(item->eulerAngles().z, spin, 1e-3f);

        h.PointerAt({1, 0.5f, 0}, false);
        h.Frames(1);
        EXPECT_EQ(sw::GetSpriteColor(arrow), Color::Hidden());
        EXPECT_FALSE(sw::HashTween::IsPaused(item));
        EXPECT_EQ(sw::GetSortingOrder(item), 7);
        // Three frames give the resumed motion time to turn the item by more than one degree. The
        // absolute difference makes the direction of the spin irrelevant.
        h.Frames(3);
        EXPECT_GT(std::abs(item->eulerAngles().z - spin), 1.0f);
    }
}

// BottleDrag 1 selects "Arrow3" and 2 selects "Arrow4"; the neighbouring values 0 and 3 select
// neither. The sound, the raised order and the hiding of "Arrow2" happen in all four cases.
TEST(DragScene3Bottle, PressShowsTheArrowOfTheCurrentPourOnly) {
    struct Case {
        int bottleDrag;
        bool arrow3, arrow4;
    };
    for (Case c :
         {Case{1, true, false}, Case{2, false, true}, Case{0, false, false}, Case{3, false, false}}) {
        SCOPED_TRACE(c.bottleDrag);
        Harness h;
        ASSERT_NE(Open(h, {"DragScene3", "Bottle2", "Untagged", true}), nullptr);
        // Set after Open, which resets it to 1. That the cases still differ shows that the value
        // is not captured when the scene starts.
        GameManager::Instance().BottleDrag = c.bottleDrag;  // read at the press
        // The stage loads "Arrow2" hidden, so it is shown first; otherwise the check that the
        // press hides it would pass without any work being done.
        sw::ShowSprite(h.Find("Arrow2"));
        h.PointerAt({1, 0.5f, 0}, true);
        h.Frames(1);
        EXPECT_EQ(sw::GetSpriteColor(h.Find("Arrow2")), Color::Hidden());
        EXPECT_EQ(sw::GetSpriteColor(h.Find("Arrow3")) == Color::Shown(), c.arrow3);
        EXPECT_EQ(sw::GetSpriteColor(h.Find("Arrow4")) == Color::Shown(), c.arrow4);
        EXPECT_EQ(Sounds(h), 1);
        EXPECT_EQ(sw::GetSortingOrder(h.Find("Bottle2")), 100);

        h.PointerAt({1, 0.5f, 0}, false);
        h.Frames(1);
        EXPECT_EQ(sw::GetSpriteColor(h.Find("Arrow2")), Color::Shown());
        // Here the full colour is written, unlike the alpha change of DragScene7: a shown "Arrow3"
        // ends as Color::Hidden(). When the press did not choose it, it keeps its loaded red with
        // alpha 0, so the release left it alone.
        EXPECT_EQ(sw::GetSpriteColor(h.Find("Arrow3")), c.arrow3 ? Color::Hidden() : Color(1, 0, 0, 0));
        EXPECT_EQ(sw::GetSpriteColor(h.Find("Arrow4")), Color::Hidden());
    }
}

// The lid must stay one step above its bottle, or it would be drawn behind it. Pressing takes 7
// and 8 to 100 and 101, and releasing takes them back to 7 and 8.
TEST(DragScene7Item, BottleLiftsItsLidAndSavesItsOrderOnPress) {
    Harness h;
    sw::SceneObject* bottle = Open(h, {"DragScene7", "Bottle3", "Untagged", true});
    ASSERT_NE(bottle, nullptr);
    h.PointerAt({1, 0.5f, 0}, true);
    h.Frames(1);
    EXPECT_EQ(sw::GetSortingOrder(bottle), 100);
    EXPECT_EQ(sw::GetSortingOrder(h.Find("Lid")), 101);
    EXPECT_EQ(GameManager::Instance().DragSortOrder, 7);
    EXPECT_TRUE(h.Logged("SortOrder =7"));
    // The two arrows swap: "Arrow1" loads visible and "Arrow2" hidden, the press reverses them,
    // and the release reverses them again.
    EXPECT_EQ(sw::GetSpriteColor(h.Find("Arrow1")).a, 0);
    EXPECT_EQ(sw::GetSpriteColor(h.Find("Arrow2")).a, 1);
    EXPECT_EQ(Sounds(h), 1);
    h.PointerAt({-2, 0, 0}, true);
    h.Frames(1);
    h.PointerAt({-2, 0, 0}, false);
    h.Frames(1);
    EXPECT_EQ(sw::GetSortingOrder(bottle), 7);
    EXPECT_EQ(sw::GetSortingOrder(h.Find("Lid")), 8);
    // The saved order remains after the release and is not put back to -1, so a reader cannot use
    // it to tell whether a bottle is being held.
    EXPECT_EQ(GameManager::Instance().DragSortOrder, 7);
    EXPECT_EQ(sw::GetSpriteColor(h.Find("Arrow1")).a, 1);
    EXPECT_EQ(sw::GetSpriteColor(h.Find("Arrow2")).a, 0);
}

TEST(DragScene7Item, BoxSwapsTheArrowsByAlphaOnly) {
    // Only alpha changes, so the red "Arrow3" stays red.
    Harness box;
    ASSERT_NE(Open(box, {"DragScene7", "PackBox", "Untagged", true}), nullptr);
    // Made visible first so that hiding it on the press, and showing it again on the release, are
    // both real changes.
    sw::ShowSprite(box.Find("Arrow2"));
    box.PointerAt({1, 0.5f, 0}, true);
    box.Frames(1);
    EXPECT_EQ(sw::GetSpriteColor(box.Find("Arrow3")), Color(1, 0, 0, 1));
    EXPECT_EQ(sw::GetSpriteColor(box.Find("Arrow2")).a, 0);
    // The box takes a different path from the bottle: its lid is not lifted, its order is not
    // saved and nothing is logged, which the -1 and the missing log line below confirm.
    EXPECT_EQ(sw::GetSortingOrder(box.Find("Lid")), 8);
    EXPECT_EQ(GameManager::Instance().DragSortOrder, -1);
    box.PointerAt({1, 0.5f, 0}, false);
    box.Frames(1);
    EXPECT_EQ(sw::GetSpriteColor(box.Find("Arrow3")), Color(1, 0, 0, 0));
    EXPECT_EQ(sw::GetSpriteColor(box.Find("Arrow2")).a, 1);
    EXPECT_FALSE(box.Logged("SortOrder =7"));
}

namespace {
// A mixing ingredient with a tiled child, an inactive child and a plain one under it.
const std::string kMixItem = R"({"objects": [
  {"name": "Arrow", "components": [{"type": "ToolkitSprite", "color": [1, 1, 1, 1]}]},
  {"name": "Item", "components": [{"type": "ToolkitSprite", "sortingOrder": 60}, {"type": "BoxCollider"},
                                  {"type": "DragMixIngredients"}],
   "children": [
     {"name": "Tiled", "components": [{"type": "ToolkitSprite", "tiled": true, "sortingOrder": 61}],
      "children": [{"name": "Deep", "components": [{"type": "ToolkitSprite", "sortingOrder": 62}]}]},
     {"name": "Off", "active": false, "components": [{"type": "ToolkitSprite", "sortingOrder": 63}]},
     {"name": "Plain", "components": [{"type": "SpriteRenderer", "sortingOrder": 64}]}]}
]})";

// Looks among inactive objects too, since "Off" must be readable. The result is used without a
// null check, so the name must exist and carry a ToolkitSprite; "Plain" does not and is read with
// GetSortingOrder.
int ToolkitOrder(Harness& h, const char* name) {
    return h.engine().FindObjectIncludingInactive(name)->GetComponent<sw::ToolkitSprite>()->sortingOrder;
}
}  // namespace

// The window is 1.16 < x < 2.31 and 0.67 < y < 2.55, with all four edges outside. The first four
// cases sit on one edge each, and the two inside cases lie 0.01 within opposite corners.
TEST(DragMixIngredientsItem, DropWindowExcludesItsEdgesAndTakesTheItemInside) {
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {{1.16f, 1.5f, false}, {2.31f, 1.5f, false}, {1.5f, 0.67f, false},
                          {1.5f, 2.55f, false}, {1.17f, 2.54f, true}, {2.3f, 0.68f, true},
                          {0, 0, false},        {1.5f, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Harness h;
        ASSERT_TRUE(h.LoadText(kMixItem));
        h.Frames(1);
        sw::SceneObject* item = h.Find("Item");
        // Places the item directly, without a drag, so the result depends on the position alone.
        item->setPosition({c.x, c.y, 0});
        auto* drag = item->GetComponent<DragMixIngredients>();
        // The call both answers and acts: when it returns true, the item has already been taken,
        // with its components gone and its orders changed.
        EXPECT_EQ(drag->doBasicCollison(), c.inside);
        if (!c.inside) {
            EXPECT_EQ(item->GetComponent<DragMixIngredients>(), drag);
            EXPECT_TRUE(drag->enabled());
            ASSERT_NE(item->GetComponent<sw::BoxCollider>(), nullptr);
            EXPECT_TRUE(item->GetComponent<sw::BoxCollider>()->enabled());
            EXPECT_EQ(ToolkitOrder(h, "Item"), 60);
            EXPECT_EQ(h.Find("Arrow")->GetComponent<sw::ToolkitSprite>()->color, Color::Shown());
            // Still draggable.
            h.Drag({c.x, c.y, 0}, {c.x - 1, c.y, 0}, 2);
            // The drag must still work after a failed test of the window. From (1.5, 3) the item
            // goes to (0.5, 3) and stays there.
            ExpectNear(item->position(), {c.x - 1, c.y, 0});
            continue;
        }
        // The removal is visible at once, with no frame in between. The pointer in drag is
        // therefore not used again from here on.
        EXPECT_EQ(item->GetComponent<DragMixIngredients>(), nullptr);
        EXPECT_EQ(item->GetComponent<sw::BoxCollider>(), nullptr);
        EXPECT_EQ(h.Find("Arrow")->GetComponent<sw::ToolkitSprite>()->color, Color::Hidden());
        // The item and its active toolkit children, at any depth, drop from 60, 61 and 62 to 10,
        // 11 and 12. The inactive "Off" keeps 63, and "Plain" keeps 64 because it has another kind
        // of sprite.
        EXPECT_EQ(ToolkitOrder(h, "Item"), 10);
        EXPECT_EQ(ToolkitOrder(h, "Tiled"), 11);
        EXPECT_EQ(ToolkitOrder(h, "Deep"), 12);
        EXPECT_EQ(ToolkitOrder(h, "Off"), 63);
        EXPECT_EQ(sw::GetSortingOrder(h.Find("Plain")), 64);
        // Nothing picks it up any more.
        h.Drag({c.x, c.y, 0}, {c.x - 1, c.y, 0}, 2);
        ExpectNear(item->position(), {c.x, c.y, 0});
    }
}

TEST(DragMixIngredientsItem, KeepsItsStartLocalPositionAndReleaseTestsNoWindow) {
    Harness h;
    ASSERT_TRUE(h.LoadText(kMixItem));
    sw::SceneObject* item = h.Find("Item");
    // Moved after the load but before the first frame. The component must record its start
    // position in that first frame; one that read it while loading would miss this change.
    item->setLocalPosition({-1, -1, 2});
    h.Frames(1);
    auto* drag = item->GetComponent<DragMixIngredients>();
    EXPECT_EQ(drag->pos, Vec3(-1, -1, 2));
    // Ends at (1.5, 1.5), well inside the drop window, yet the item keeps its component and the
    // arrow stays visible. Taking the item needs a separate call to doBasicCollison.
    h.Drag({-1, -1, 0}, {1.5f, 1.5f, 0});
    ExpectNear(item->position(), {1.5f, 1.5f, 0});
    EXPECT_EQ(item->GetComponent<DragMixIngredients>(), drag);
    EXPECT_EQ(h.Find("Arrow")->GetComponent<sw::ToolkitSprite>()->color, Color::Shown());
    // The stored start is not updated by a drag, so it still gives the original place, including
    // depth 2, while the item itself is now at depth 0.
    EXPECT_EQ(drag->pos, Vec3(-1, -1, 2));
}

TEST(DragNotificationUnit, RaisingWithoutSubscribersDoesNothingAndSubscribersMayLeaveWhileCalled) {
    Harness h;
    ASSERT_TRUE(h.LoadText(Stage("Drag", "Item", "Untagged")));
    h.Frames(1);
    DragCarrier& c = h.Find("Item")->GetComponent<Drag>()->carrier();
    h.Drag({1, 0.5f, 0}, {0, 0, 0}, 2);  // no subscriber: nothing happens, nothing breaks
    std::vector<int> seen;
    // Declared before the subscription and captured by reference, because the callback needs its
    // own number and that is known only once Subscribe has returned.
    int first = 0;
    first = c.ActionUpEvent.Subscribe([&] {
        seen.push_back(1);
        c.ActionUpEvent.Unsubscribe(first);
    });
    c.ActionUpEvent.Subscribe([&] { seen.push_back(2); });
    // The first release calls both subscribers although the first one removes itself during the
    // call, giving 1, 2. The next release reaches the second alone and adds another 2. A plain
    // Drag item stays where it is dropped, so the next drag starts at that point.
    h.Drag({0, 0, 0}, {1, 0, 0}, 1);
    h.Drag({1, 0, 0}, {0, 0, 0}, 1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
}

// Buttons that are held: the press and the release reach their own methods, the release once,
// however the hold ends; a scene load ends it without a call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Api.h"
#include "platform/Registry.h"
#include "support/Harness.h"

namespace {

// The scene loader makes the drivers, so a test holds no pointer to them and reads their calls
// from this one list. Nothing empties it by itself: each test clears it before loading a scene, or
// calls from the test before would count.
std::vector<std::string> g_calls;

class HoldDriver : public sw::Component {
public:
    // The arguments are recorded too, so "down 7" for Pedal and "down 2" for Lever show that the
    // right button's own argument arrived, not merely that some press did.
    void Down(int n) { g_calls.push_back("down " + std::to_string(n)); }
    void Up(const std::string& which) { g_calls.push_back("up " + which); }
    void Clicked() { g_calls.push_back("click"); }
};

}  // namespace

SW_COMPONENT(HoldDriver) {
    t.method("Down", &HoldDriver::Down).method("Up", &HoldDriver::Up).method("Clicked", &HoldDriver::Clicked);
}

namespace {

swtest::HarnessOptions FixtureAssets() {
    swtest::HarnessOptions o;
    o.assetsDir = std::string(SW_TEST_FIXTURES) + "/engine";
    return o;
}

struct HoldCase {
    const char* what;
    // Looked up by name in the loaded scene; the finger goes down at that object's position.
    const char* button;
    // What happens while the finger is down on the button (after one frame).
    std::function<void(swtest::Harness&)> whileHeld;
    sw::Vec3 letGoAt;
    // The complete log in order. It must not be empty, because its first entry is also what is
    // expected after the first frame.
    std::vector<std::string> calls;
};

// Releases use these places while presses use the object's own position, so the first two have to
// match where the fixture scene puts Pedal and Lever.
const sw::Vec3 kPedal{-2, 0, 0};
const sw::Vec3 kLever{3, 0, 0};
const sw::Vec3 kFarAway{6, 4, 0};

const HoldCase kCases[] = {
    {"let go on the button: press, release, then the click",
     "Pedal",
     [](swtest::Harness&) {},
     kPedal,
     {"down 7", "up pedal", "click"}},
    {"dragged off and let go elsewhere: the release without the click",
     "Pedal",
     [](swtest::Harness& h) {
         // Ten equal steps with a frame after each, so the engine sees the finger travel instead
         // of jump. Step 5 is at (2, 2) and step 10 is exactly kFarAway, where the finger is then
         // lifted.
         for (int i = 1; i <= 10; ++i) {
             h.PointerAt(kPedal + (kFarAway - kPedal) * (float(i) / 10), true);
             h.Frames(1);
         }
     },
     kFarAway,
     {"down 7", "up pedal"}},
    {"switched off while held: released at once, not again when let go",
     "Pedal",
     [](swtest::Harness&) { sw::SetButtonInteractable("Pedal", false); },
     kPedal,
     {"down 7", "up pedal"}},
    {"switched off and on again while held: one release",
     "Pedal",
     [](swtest::Harness& h) {
         sw::SetButtonInteractable("Pedal", false);
         // Frames must pass between off and on, otherwise the engine would never run with the
         // button switched off. The finger stays down throughout, and switching on again must not
         // count as a new press.
         h.Frames(2);
         sw::SetButtonInteractable("Pedal", true);
     },
     kPedal,
     {"down 7", "up pedal"}},
    {"its parent deactivated while held",
     "Lever",
     [](swtest::Harness& h) { h.Find("Panel")->SetActive(false); },
     kLever,
     {"down 2", "up lever"}},
    {"destroyed while held",
     "Lever",
     [](swtest::Harness& h) { h.engine().Destroy(h.Find("Lever")); },
     kLever,
     {"down 2", "up lever"}},
};

TEST(ButtonHold, TheReleaseRunsOnceHoweverTheHoldEnds) {
    for (const HoldCase& c : kCases) {
        SCOPED_TRACE(c.what);
        g_calls.clear();
        swtest::Harness h(FixtureAssets());
        ASSERT_TRUE(h.Load("hold"));
        h.PointerAt(h.Find(c.button)->position(), true);
        h.Frames(1);
        EXPECT_EQ(g_calls, std::vector<std::string>{c.calls.front()});
        c.whileHeld(h);
        h.Frames(2);
        h.PointerAt(c.letGoAt, false);
        // Spare frames let a late click or a second release show up; the whole list is compared,
        // so one call too many fails as surely as a missing one.
        h.Frames(3);
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_FALSE(h.engine().failed()) << h.engine().firstError();
    }
}

TEST(ButtonHold, ASwitchedOffButtonTakesNoPress) {
    g_calls.clear();
    swtest::Harness h(FixtureAssets());
    ASSERT_TRUE(h.Load("hold"));
    sw::SetButtonInteractable("Pedal", false);
    h.Tap(kPedal);
    EXPECT_TRUE(g_calls.empty());
}

TEST(ButtonHold, ASceneLoadEndsTheHoldWithoutCallingAnything) {
    g_calls.clear();
    swtest::Harness h(FixtureAssets());
    ASSERT_TRUE(h.Load("hold"));
    h.PointerAt(kPedal, true);
    h.Frames(1);
    sw::LoadScene("level");
    h.Frames(2);
    // Without this check a load that never happened would make the release below test the old
    // scene instead.
    ASSERT_EQ(h.engine().sceneName(), "level");
    h.PointerAt(kPedal, false);
    h.Frames(2);
    EXPECT_EQ(g_calls, std::vector<std::string>{"down 7"});
    // Back on the scene, a new hold works as before.
    ASSERT_TRUE(h.Load("hold"));
    h.Tap(kPedal);
    // The list was not cleared: the first "down 7" belongs to the hold that the load ended, the
    // other three to this tap. The extra parentheses keep the macro from splitting the list at its
    // commas.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"down 7", "down 7", "up pedal", "click"}));
}

}  // namespace

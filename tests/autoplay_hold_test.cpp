// The built-in player holding direction buttons, driven in-process on small scenes: it holds
// while the view (or what an arrow shows) moves, lets go when nothing moves any more or the
// button leaves the screen, and holds again while that button is still the way on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Player.h"
#include "platform/Api.h"
#include "platform/Registry.h"
#include "support/Harness.h"

namespace {

// Moves its target along x while a button holds it; a stop part way needs a fresh press.
class HoldDrive : public sw::Component {
public:
    sw::SceneObject* target = nullptr;
    float speed = 4, minX = 0, maxX = 10, stopAt = 1e9f;
    void Press(int direction) { dir_ = direction; }
    void Release() { dir_ = 0; }
    void Update() override {
        if (!dir_ || !target) return;
        sw::Vec3 p = target->position();
        float x = std::clamp(p.x + float(dir_) * speed * sw::Engine::Get().deltaTime(), minX, maxX);
        if (!stopped_ && (p.x - stopAt) * (x - stopAt) <= 0 && p.x != stopAt) {
            x = stopAt;
            stopped_ = true;
            dir_ = 0;
        }
        target->setPosition({x, p.y, p.z});
    }

private:
    int dir_ = 0;
    bool stopped_ = false;
};

}  // namespace

SW_COMPONENT(HoldDrive) {
    t.field("target", &HoldDrive::target)
        .field("speed", &HoldDrive::speed)
        .field("minX", &HoldDrive::minX)
        .field("maxX", &HoldDrive::maxX)
        .field("stopAt", &HoldDrive::stopAt)
        .method("Press", &HoldDrive::Press)
        .method("Release", &HoldDrive::Release);
}

namespace {

struct HoldCase {
    const char* scene;
    const char* moved;  // the object that should end up at `endX`
    float endX, tolerance;
    std::vector<std::string> holds;  // "hold X" / "let go X: why" lines, in order, as they start
    std::vector<std::string> neverHeld;
};

const HoldCase kCases[] = {
    {"hold_view",
     "Main Camera",
     10,
     1e-3f,
     {"hold RightBtn", "let go RightBtn: nothing moves any more", "hold RightBtn",
      "let go RightBtn: nothing moves any more"},
     {"LeftBtn"}},
    // The button's centre leaves the view when the camera passes x 5.95.
    {"hold_leaves", "Main Camera", 6, 0.3f, {"hold GoRight", "let go GoRight: it left the screen"}, {}},
    {"hold_pointed",
     "Hook",
     4,
     1e-3f,
     {"hold MoveRight", "let go MoveRight: nothing moves any more"},
     {"MoveLeft"}},
    {"hold_back",
     "Main Camera",
     0,
     1e-3f,
     {"hold RightBtn", "let go RightBtn: nothing moves any more", "hold LeftBtn",
      "let go LeftBtn: nothing moves any more"},
     {}},
};

TEST(PlayerHold, HoldsWhileThingsMoveAndLetsGoWhenTheyStop) {
    for (const HoldCase& c : kCases) {
        SCOPED_TRACE(c.scene);
        swtest::HarnessOptions o;
        o.assetsDir = std::string(SW_TEST_FIXTURES) + "/autoplay";
        swtest::Harness h(o);
        ASSERT_TRUE(h.Load(c.scene));
        Player player(h.engine(), Player::Config{.stuckAfter = 8});
        sw::SceneObject* moved = h.Find(c.moved);
        while (!player.stuck() && h.engine().time() < 60) {
            player.Tick();
            h.Frames(1);
        }
        EXPECT_TRUE(player.stuck());  // nothing is left to do once the way is driven
        std::vector<std::string> holds;
        for (auto& l : h.log())
            if (l.rfind("autoplay: hold ", 0) == 0 || l.rfind("autoplay: let go ", 0) == 0)
                holds.push_back(l.substr(10));
        ASSERT_GE(holds.size(), c.holds.size());
        EXPECT_EQ(std::vector<std::string>(holds.begin(), holds.begin() + long(c.holds.size())), c.holds);
        for (auto& name : c.neverHeld)
            EXPECT_EQ(std::find(holds.begin(), holds.end(), "hold " + name), holds.end()) << name;
        EXPECT_NEAR(moved->position().x, c.endX, c.tolerance);
        EXPECT_FALSE(h.engine().failed()) << h.engine().firstError();
    }
}

}  // namespace

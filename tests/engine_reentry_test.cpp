// Hooks that change the ground under the engine while it walks its lists: a press that
// destroys what it pressed, objects that leave a kept parent, cancels that reach calls and
// routines already due in the same frame.
#include <gtest/gtest.h>

#include <string>

#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/components/Button.h"
#include "support/Harness.h"

using namespace sw;
using swtest::Harness;

namespace {

// Logs its pointer hooks and its end; on a press it can destroy its object or the parent.
class ReentPress : public Component {
public:
    std::string label;
    std::string onPress;  // "", "self" or "parent"
    void OnPointerDown() override {
        Log(label + " down");
        if (onPress == "self") Destroy(&object());
        if (onPress == "parent") Destroy(object().parent());
    }
    void OnPointerUp() override { Log(label + " up"); }
    void OnDestroy() override { Log(label + " destroyed"); }
};

// Delayed calls and routines that cancel others of the same frame.
class ReentTimer : public Component {
public:
    std::string label;
    ReentTimer* victim = nullptr;  // whose routines a routine of this one stops
    void CancelAll() {
        Log(label + " cancels");
        CancelInvokes();
    }
    void Late() { Log(label + " late"); }
    Routine StopOther() {
        co_await WaitSeconds(0.5f);
        victim->StopAllRoutines();
        Log(label + " stopped the other");
    }
    Routine StopOwn() {
        co_await WaitSeconds(0.5f);
        StopAllRoutines();
        Log(label + " stopped its own");  // the running routine itself runs on
    }
    Routine Tick() {
        co_await WaitSeconds(0.5f);
        Log(label + " resumed");
    }
};

// Counts its frames; on its end it can leave something behind: a new object, or a new
// component on its own object (also when only switched off).
class ReentLeaver : public Component {
public:
    std::string label;
    bool spawn = false;
    int frames = 0;
    void Update() override { ++frames; }
    void OnDisable() override {
        if (!spawn) object().AddComponent<ReentPress>()->label = label + " added";
    }
    void OnDestroy() override {
        Log(label + " destroyed");
        if (!spawn) return;
        SceneObject* o = Instantiate(label + " spawned");
        auto* l = o->AddComponent<ReentLeaver>();
        l->label = label + " spawned";
    }
};

}  // namespace

SW_COMPONENT(ReentLeaver) {
    t.field("label", &ReentLeaver::label).field("spawn", &ReentLeaver::spawn);
}
SW_COMPONENT(ReentPress) {
    t.field("label", &ReentPress::label).field("onPress", &ReentPress::onPress);
}
SW_COMPONENT(ReentTimer) {
    t.field("label", &ReentTimer::label)
        .field("victim", &ReentTimer::victim)
        .method("CancelAll", &ReentTimer::CancelAll)
        .method("Late", &ReentTimer::Late);
}

TEST(EngineReentry, APressThatDestroysThePressedObjectOrItsParentEndsThePress) {
    struct Case {
        const char* mode;
        const char* gone;
    };
    const Case cases[] = {{"self", "Target"}, {"parent", "Holder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Harness h;
        h.LoadText(std::string(R"({"objects": [
          {"name": "Holder", "position": [-3, 0, 0], "children": [
            {"name": "Target", "components": [{"type": "BoxCollider"},
              {"type": "ReentPress", "label": "target", "onPress": ")") +
                   c.mode + R"("},
              {"type": "ReentPress", "label": "second"}]}]},
          {"name": "Other", "position": [3, 0, 0], "components": [{"type": "BoxCollider"},
            {"type": "ReentPress", "label": "other"}]}
        ]})");
        h.PointerAt({-3, 0, 0}, true);
        h.Frames(3);  // press, then held: nothing is left to drag
        h.PointerAt({-3, 0, 0}, false);
        h.Frames(1);
        EXPECT_EQ(h.CountLogged("target down"), 1);
        EXPECT_TRUE(h.Logged("target destroyed"));
        EXPECT_FALSE(h.Logged("second down"));  // its object went before its turn
        EXPECT_FALSE(h.Logged("target up"));
        EXPECT_EQ(h.engine().pressedObject(), nullptr);
        EXPECT_EQ(h.Find(c.gone), nullptr);
        // The next press works as ever.
        h.Tap({3, 0, 0});
        EXPECT_EQ(h.CountLogged("other down"), 1);
        EXPECT_EQ(h.CountLogged("other up"), 1);
    }
}

TEST(EngineReentry, AButtonSwitchedOffOrHiddenWhileHeldIsNotLeftPressed) {
    struct Case {
        const char* what;
        void (*set)(SceneObject*, bool);
    };
    const Case cases[] = {
        {"switched off", [](SceneObject* b, bool on) { SetButtonInteractable(b, on); }},
        {"hidden", [](SceneObject* b, bool on) { b->SetActive(on); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.LoadText(R"({"objects": [
          {"name": "Go", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider"},
            {"type": "Button", "onClick": [{"target": "Go", "method": "Late"}]}, {"type": "ReentTimer", "label": "go"}]}
        ]})");
        SceneObject* go = h.Find("Go");
        auto* button = go->GetComponent<Button>();
        h.PointerAt({0, 0, 0}, true);
        h.Frames(1);
        ASSERT_TRUE(button->held());
        c.set(go, false);
        h.Frames(1);
        h.PointerAt({0, 0, 0}, false);  // released while off: the button never hears it
        h.Frames(1);
        c.set(go, true);
        EXPECT_FALSE(button->held()) << "drawn pressed until the next press";
        EXPECT_FALSE(h.Logged("go late"));
        h.Tap({0, 0, 0});
        EXPECT_EQ(h.CountLogged("go late"), 1);
    }
}

TEST(EngineReentry, WhatEndingHooksLeaveBehindEndsWithItsObjectOrScene) {
    Harness h;
    h.LoadText(R"({"objects": [
      {"name": "Adds", "components": [{"type": "ReentLeaver", "label": "adds"}]},
      {"name": "Spawns", "children": [{"name": "Inner", "components": [{"type": "ReentLeaver", "label": "s1", "spawn": true}]}],
       "components": [{"type": "ReentLeaver", "label": "s0", "spawn": true}]}
    ]})",
               "first");
    h.Frames(1);
    // Switched off, then destroyed: each time a component joins the object under the loop.
    SceneObject* adds = h.Find("Adds");
    adds->SetActive(false);
    adds->SetActive(true);
    Destroy(adds);
    for (auto& c : adds->components()) EXPECT_TRUE(c->destroyed());
    EXPECT_EQ(adds->components().size(), 3u);

    // Objects made while the scene unloads are part of it and end with it.
    h.LoadText(R"({"objects": [{"name": "Next"}]})", "second");
    EXPECT_TRUE(h.Logged("s0 destroyed"));
    EXPECT_TRUE(h.Logged("s1 destroyed"));
    EXPECT_TRUE(h.Logged("s0 spawned destroyed"));
    EXPECT_TRUE(h.Logged("s1 spawned destroyed"));
    h.Frames(3);
    EXPECT_EQ(h.Find("s0 spawned"), nullptr);
    EXPECT_EQ(h.Find("s1 spawned"), nullptr);
    EXPECT_NE(h.Find("Next"), nullptr);
}

TEST(EngineReentry, ObjectsThatLeaveAKeptParentEndWithTheNextScene) {
    Harness h;
    h.LoadText(R"({"objects": [
      {"name": "Keeper", "persistent": true, "children": [
        {"name": "Stays", "components": [{"type": "ReentPress", "label": "stays"}]},
        {"name": "LeavesEarly", "components": [{"type": "ReentPress", "label": "early"}]},
        {"name": "MovesToScene", "components": [{"type": "ReentPress", "label": "moves"}]}]},
      {"name": "Local"}
    ]})",
               "first");
    SceneObject* keeper = h.Find("Keeper");
    // Marked kept with its parent, taken off before any load.
    h.Find("LeavesEarly")->SetParent(nullptr);
    h.Find("MovesToScene")->SetParent(h.Find("Local"));
    SceneObject* carried = h.engine().CreateObject("Carried", keeper);
    carried->AddComponent<ReentPress>()->label = "carried";
    h.LoadText(R"({"objects": []})", "second");
    EXPECT_EQ(h.Find("LeavesEarly"), nullptr);
    EXPECT_TRUE(h.Logged("early destroyed"));
    EXPECT_EQ(h.Find("MovesToScene"), nullptr);
    EXPECT_TRUE(h.Logged("moves destroyed"));
    ASSERT_EQ(h.Find("Carried"), carried);

    // Carried through one load, then taken off: it belongs to this scene now.
    carried->SetParent(nullptr);
    h.LoadText(R"({"objects": []})", "third");
    EXPECT_EQ(h.Find("Carried"), nullptr);
    EXPECT_TRUE(h.Logged("carried destroyed"));
    EXPECT_EQ(h.Find("Keeper"), keeper);
    EXPECT_NE(h.Find("Stays"), nullptr);
    EXPECT_FALSE(h.Logged("stays destroyed"));
}

TEST(EngineReentry, CancellingReachesCallsAndRoutinesDueInTheSameFrame) {
    Harness h;
    h.LoadText(R"({"objects": [
      {"name": "X", "components": [{"type": "ReentTimer", "label": "x", "victim": "Y"}]},
      {"name": "Y", "components": [{"type": "ReentTimer", "label": "y"}]}
    ]})");
    auto* x = h.Find("X")->GetComponent<ReentTimer>();
    auto* y = h.Find("Y")->GetComponent<ReentTimer>();

    // Two calls of one owner due together: the first cancels the second.
    x->InvokeLater("CancelAll", 0.5f);
    x->InvokeLater("Late", 0.5f);
    h.Run(1.0f);
    EXPECT_TRUE(h.Logged("x cancels"));
    EXPECT_FALSE(h.Logged("x late"));

    // A routine stops another owner's routine that wakes in the same frame.
    x->StartRoutine(x->StopOther());
    y->StartRoutine(y->Tick());
    h.Run(1.0f);
    EXPECT_TRUE(h.Logged("x stopped the other"));
    EXPECT_FALSE(h.Logged("y resumed"));

    // A routine stopping its own owner's routines: the others of this frame end, it goes on.
    y->StartRoutine(y->StopOwn());
    y->StartRoutine(y->Tick());
    h.Run(1.0f);
    EXPECT_TRUE(h.Logged("y stopped its own"));
    EXPECT_FALSE(h.Logged("y resumed"));
    EXPECT_EQ(h.engine().pendingCalls(), 0u);
}

namespace {
class ReentFirstOfName : public Component {};
class ReentSecondOfName : public Component {};
}  // namespace

TEST(EngineRegistry, ATypeNameRegisteredTwiceLeavesTheEarlierTypeIntact) {
    const ComponentRegistration<ReentFirstOfName> first("ReentTwice", [](TypeBuilder<ReentFirstOfName>&) {});
    const ComponentRegistration<ReentSecondOfName> second("ReentTwice",
                                                          [](TypeBuilder<ReentSecondOfName>&) {});
    const TypeInfo* a = Registry::Get().Find(std::type_index(typeid(ReentFirstOfName)));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "ReentTwice");
    auto made = a->create();
    EXPECT_NE(dynamic_cast<ReentFirstOfName*>(made.get()), nullptr);
    // Content names reach the later registration, as before.
    auto byName = Registry::Get().Find("ReentTwice")->create();
    EXPECT_NE(dynamic_cast<ReentSecondOfName*>(byName.get()), nullptr);
}

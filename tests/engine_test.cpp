// The runtime's rules: lifecycle order, delayed calls and routines bound to their owner,
// scene loads by name and index with kept objects, the singleton rule, triggers, lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/Singleton.h"
#include "platform/components/BoxCollider.h"
#include "support/Harness.h"

using namespace sw;
using swtest::Harness;
using swtest::HarnessOptions;

namespace {

// Lifecycle hooks append "label:Hook" entries here in the order the engine calls them, so a test
// can compare a whole sequence at once, while the other checks read the engine's own log. The list
// is global and outlives each Harness, so a test that compares it has to clear it first.
std::vector<std::string> g_events;

// Records its hooks; offers methods to call by name and a routine.
class EngProbe : public Component {
public:
    std::string label;
    void Awake() override { g_events.push_back(label + ":Awake"); }
    void OnEnable() override { g_events.push_back(label + ":OnEnable"); }
    void Start() override { g_events.push_back(label + ":Start"); }
    // Records only the first call, so a test can step several frames and still compare an exact
    // list. The flag is not reset when the object is switched off and on again.
    void Update() override {
        if (!updated_) g_events.push_back(label + ":Update");
        updated_ = true;
    }
    void OnDisable() override { g_events.push_back(label + ":OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ":OnDestroy"); }
    // Called directly by nothing here: delayed calls and button clicks reach it through the name
    // registered below, so a rename has to be made in the registration and in the scene texts too.
    void Ping() { Log(label + " ping"); }
    void PingLater() { InvokeLater("Ping", 1.0f); }
    // Schedules with no delay from inside a call that is itself running, which makes Ping due at
    // once and shows whether the scheduler takes it up in the same frame.
    void Chain() {
        Log(label + " chain");
        InvokeLater("Ping", 0.0f);
    }
    // Ticks fall about 0.5, 1.0 and 1.5 seconds of game time after the start, since each wait
    // begins when the previous one has ended.
    Routine Count() {
        for (int i = 1; i <= 3; ++i) {
            co_await WaitSeconds(0.5f);
            Log(label + " tick " + std::to_string(i));
        }
    }
    Routine RealCount() {
        co_await WaitRealSeconds(1.0f);
        Log(label + " real");
    }
    void StartCount() { StartRoutine(Count()); }

private:
    bool updated_ = false;
};

// Holds the singleton under test. The static pointer outlives scenes and harnesses, so a test that
// needs a fresh claim sets it to null before loading.
class EngHolder : public Component {
public:
    static EngHolder* instance;
    std::string label;
    void Awake() override {
        // A holder that fails to claim the slot returns before logging, so a missing "holder" line
        // for a label proves that its claim was refused.
        if (!ClaimInstance(instance, this)) return;
        Log("holder " + label);
    }
    void OnDestroy() override { ReleaseInstance(instance, this); }
};
EngHolder* EngHolder::instance = nullptr;

// Follows the pointer while pressed, like the game's draggable items.
class EngDrag : public Component {
public:
    // Puts the object's centre right under the pointer, without keeping the offset at which it was
    // gripped. The depth handed to the camera serves only the conversion; z is then forced to 0,
    // so the item stays in the plane where the test's zone lies.
    void OnPointerDrag() override {
        Vec2 p = Input::mousePosition();
        Vec3 w = MainCamera().ScreenToWorldPoint({p.x, p.y, 10});
        object().setPosition({w.x, w.y, 0});
    }
};

// The hook runs on the zone's object and is handed the collider that came in, so the logged name
// is the visitor's, not the zone's.
class EngZone : public Component {
public:
    void OnTriggerEnter(Collider& other) override { Log("enter " + other.object().name()); }
};

}  // namespace

// Only what is listed here can be reached by name. Count, RealCount and StartCount are left out
// because the tests call them directly in C++.
SW_COMPONENT(EngProbe) {
    t.field("label", &EngProbe::label)
        .method("Ping", &EngProbe::Ping)
        .method("PingLater", &EngProbe::PingLater)
        .method("Chain", &EngProbe::Chain);
}
SW_COMPONENT(EngHolder) {
    t.field("label", &EngHolder::label);
}
SW_COMPONENT(EngDrag) {}
SW_COMPONENT(EngZone) {}

namespace {

// Points the harness at the fixture folder, whose build list and scene files the scene tests load
// by name and index.
HarnessOptions FixtureAssets() {
    HarnessOptions o;
    o.assetsDir = std::string(SW_TEST_FIXTURES) + "/engine";
    return o;
}

const char* kTwoProbes = R"({"objects": [
  {"name": "A", "components": [{"type": "EngProbe", "label": "a"}]},
  {"name": "B", "active": false, "components": [{"type": "EngProbe", "label": "b"}]}
]})";

// Looks among inactive objects as well, since B starts switched off. Gives null both for a missing
// object and for one without a probe; callers here use the result unchecked.
EngProbe* ProbeOf(Harness& h, const std::string& name) {
    SceneObject* o = h.engine().FindObjectIncludingInactive(name);
    return o ? o->GetComponent<EngProbe>() : nullptr;
}

}  // namespace

TEST(EngineLifecycle, HooksRunInTheDocumentedOrder) {
    g_events.clear();
    Harness h;
    h.LoadText(kTwoProbes);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));  // inactive B sleeps
    // The second frame must add nothing: Start runs once, before the first Update, and the probe
    // records only its first Update.
    h.Frames(2);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));

    g_events.clear();
    // B was loaded inactive, so even its Awake has waited for this first activation.
    h.engine().FindObjectIncludingInactive("B")->SetActive(true);
    h.Frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"b:Awake", "b:OnEnable", "b:Start", "b:Update"}));

    g_events.clear();
    // Switching off raises OnDisable alone, while destroying an active object raises OnDisable and
    // then OnDestroy. No frame is stepped before the comparison, so the hooks must run inside
    // these calls, and the lookup must miss B at once.
    h.Find("A")->SetActive(false);
    Destroy(h.Find("B"));
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:OnDisable", "b:OnDisable", "b:OnDestroy"}));
    EXPECT_EQ(h.Find("B"), nullptr);
}

TEST(EngineScheduler, DelayedCallsAndRoutinesFollowGameTimeAndTheirOwner) {
    Harness h;
    h.LoadText(kTwoProbes);
    EngProbe* a = ProbeOf(h, "A");
    a->InvokeLater("Ping", 1.0f);
    a->StartCount();
    // At 0.9 s the first tick (0.5 s) is past but the ping (1.0 s) is not. The next 0.2 s brings
    // the clock to 1.1 s, past the ping and the second tick, leaving only the tick due at 1.5 s
    // for the time scale check.
    h.Run(0.9f);
    EXPECT_FALSE(h.Logged("a ping"));
    EXPECT_TRUE(h.Logged("a tick 1"));
    h.Run(0.2f);
    EXPECT_TRUE(h.Logged("a ping"));

    // Time scale 0 holds game-time waits; real-time waits go on.
    h.engine().setTimeScale(0);
    a->StartRoutine(a->RealCount());
    h.Run(1.5f);
    EXPECT_FALSE(h.Logged("a tick 3"));
    EXPECT_TRUE(h.Logged("a real"));
    h.engine().setTimeScale(1);
    // Game time stood still at about 1.1 s, so one more second reaches 2.1 s and passes the held
    // tick at 1.5 s. Counting it, not just finding it, also rules out a double resume.
    h.Run(1.0f);
    EXPECT_EQ(h.CountLogged("a tick 3"), 1);

    // A destroyed owner's pending call never fires.
    a->InvokeLater("Ping", 0.5f);
    Destroy(&a->object());
    h.Run(1.0f);
    EXPECT_EQ(h.CountLogged("a ping"), 1);
    // The count of 1 is the ping from earlier in the test. An empty queue shows that the cancelled
    // call was dropped, not merely skipped when it came due.
    EXPECT_EQ(h.engine().pendingCalls(), 0u);
}

TEST(EngineScheduler, ACallScheduledByADueCallWaitsForTheNextFrame) {
    Harness h;
    h.LoadText(kTwoProbes);
    // Without this rule a method that reschedules itself with zero delay could keep a single frame
    // from ever ending; with it, such a method runs once per frame.
    ProbeOf(h, "A")->InvokeLater("Chain", 0.0f);
    h.Frames(1);
    EXPECT_TRUE(h.Logged("a chain"));
    EXPECT_FALSE(h.Logged("a ping"));
    h.Frames(1);
    EXPECT_TRUE(h.Logged("a ping"));
}

TEST(EngineScheduler, UnknownMethodIsAContentErrorNamingSceneObjectAndMethod) {
    Harness h;
    h.LoadText(kTwoProbes, "fixture");
    // The name is misspelt on purpose. No frame is stepped before the checks, so the error has to
    // be raised when the call is scheduled, not when it would come due.
    ProbeOf(h, "A")->InvokeLater("Pnig", 1.0f);
    EXPECT_TRUE(h.engine().failed());
    EXPECT_EQ(h.engine().firstError(), "scene fixture: object \"A\": no method \"Pnig\" on EngProbe");
}

TEST(EngineScenes, LoadsByNameAndIndexKeepPersistentObjectsAndSilenceTheOldScene) {
    g_events.clear();
    EngHolder::instance = nullptr;
    Harness h(FixtureAssets());
    ASSERT_EQ(h.engine().buildList(), (std::vector<std::string>{"start", "menu", "level"}));
    h.Load("start");
    EngHolder* first = EngHolder::instance;
    ASSERT_NE(first, nullptr);
    // Both are due half a second into the scene, but only one frame runs before it is replaced.
    // The two-second run after the load passes those times, so anything still alive would log.
    ProbeOf(h, "Local")->InvokeLater("Ping", 0.5f);
    ProbeOf(h, "Local")->StartCount();
    // A later child of a kept object goes along with it.
    SceneObject* late = h.engine().CreateObject("LateChild");
    late->SetParent(h.Find("Keeper"));

    // Indices count from 0 in the build list checked above, so 1 means "menu".
    LoadScene(1);
    EXPECT_EQ(h.engine().sceneName(), "start");  // loads happen at the end of the frame
    h.Frames(1);
    EXPECT_EQ(h.engine().sceneName(), "menu");
    EXPECT_TRUE(h.Logged("scene menu"));

    // The second holder removed its own object; the first survives with its children.
    EXPECT_EQ(EngHolder::instance, first);
    EXPECT_TRUE(h.Logged("holder first"));
    EXPECT_FALSE(h.Logged("holder second"));
    int keepers = 0;
    // Goes through the full object list because a lookup by name returns a single object and would
    // not reveal a duplicate Keeper.
    for (auto* o : h.engine().AllObjects()) keepers += o->name() == "Keeper";
    EXPECT_EQ(keepers, 1);
    EXPECT_NE(h.Find("KeeperChild"), nullptr);
    EXPECT_NE(h.Find("LateChild"), nullptr);
    EXPECT_EQ(h.Find("Local"), nullptr);
    EXPECT_NE(h.Find("MenuThing"), nullptr);

    h.Run(2.0f);
    EXPECT_FALSE(h.Logged("start ping"));
    EXPECT_FALSE(h.Logged("start tick 1"));

    LoadScene("level");
    h.Frames(1);
    EXPECT_NE(h.Find("FromPart"), nullptr);  // objects of an included part
    EXPECT_NE(h.Find("LevelThing"), nullptr);
    EXPECT_EQ(EngHolder::instance, first);
}

TEST(EngineScenes, ABuildIndexOutsideTheListIsAContentError) {
    Harness h(FixtureAssets());
    h.Load("start");
    LoadScene(7);
    EXPECT_TRUE(h.engine().failed());
    EXPECT_NE(h.engine().firstError().find("build index 7"), std::string::npos);
}

TEST(EnginePhysics, TriggerEntryIsRaisedOnceWhileAnItemIsDraggedOverAZone) {
    Harness h;
    h.LoadText(R"({"objects": [
      {"name": "Item", "position": [-4, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "EngDrag"}]},
      {"name": "Zone", "position": [3, 0, 0],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 1]}, {"type": "EngZone"}]}
    ]})");
    h.PointerAt({-4, 0, 0}, true);
    h.Frames(1);
    for (int i = 0; i <= 40; ++i) {
        // Goes from x = -4 to x = 3 in 40 steps of 0.175. The zone covers x from 2 to 4, so at
        // step 38 the item's centre is at 2.65, well inside, and the entry must already have been
        // raised during the drag.
        h.PointerAt({-4.0f + 7.0f * float(i) / 40.0f, 0.2f, 0}, true);
        h.Frames(1);
        if (i == 38) {
            EXPECT_EQ(h.CountLogged("enter Item"), 1);  // still held
        }
    }
    // Moving about inside the zone raises nothing new.
    h.PointerAt({3.3f, -0.3f, 0}, true);
    h.Frames(3);
    h.PointerAt({3.3f, -0.3f, 0}, false);
    h.Frames(1);
    EXPECT_EQ(h.CountLogged("enter Item"), 1);
    EXPECT_EQ(h.CountLogged("enter Zone"), 0);  // the zone reports, not the item's own zone component

    // Out and back in is a new entry; a disabled collider is no overlap.
    h.Find("Item")->setPosition({-4, 0, 0});
    // This frame lets the engine see the item outside; without it the move back in would not count
    // as leaving and returning.
    h.Frames(1);
    h.Find("Item")->GetComponent<BoxCollider>()->setEnabled(false);
    h.Find("Item")->setPosition({3, 0, 0});
    h.Frames(1);
    EXPECT_EQ(h.CountLogged("enter Item"), 1);
    // The item already lies in the zone, so switching its collider on is itself the new entry,
    // without any movement.
    h.Find("Item")->GetComponent<BoxCollider>()->setEnabled(true);
    h.Frames(1);
    EXPECT_EQ(h.CountLogged("enter Item"), 2);
}

TEST(EnginePhysics, PressesReachTheTopmostColliderAndRaysTheNearest) {
    Harness h;
    h.LoadText(R"({"objects": [
      {"name": "Back", "position": [0, 0, 1], "components": [{"type": "SpriteRenderer", "sortingOrder": 1},
                                                             {"type": "BoxCollider", "size": [4, 4, 1]}]},
      {"name": "Front", "position": [0, 0, 3], "components": [{"type": "SpriteRenderer", "sortingOrder": 5},
                                                              {"type": "BoxCollider", "size": [2, 2, 1]}]}
    ]})");
    Vec3 s = MainCamera().WorldToScreenPoint({0, 0, 0});
    Collider* top = h.engine().PickCollider({s.x, s.y});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->object().name(), "Front");  // higher sorting order wins though it is farther

    RaycastHit hit;
    // The ray ignores sorting order. Back is centred at z = 1 with depth 1, so its near face is at
    // 0.5, ahead of Front's at 2.5, and that face's normal points along -z, back towards the
    // camera.
    ASSERT_TRUE(h.engine().Raycast(MainCamera().ScreenPointToRay({s.x, s.y}), hit));
    EXPECT_EQ(hit.collider->object().name(), "Back");
    EXPECT_NEAR(hit.point.z, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

TEST(EnginePhysics, RaysHitMeshesWhereverTheyAreTurnedAndScaled) {
    Harness h;
    // A blob of radii (1, 1, 1) under a scaled, turned, moved parent: its surface is an
    // ellipsoid of half-widths (2, 1, 1) around (1, 0.5, 0), turned 90 degrees about z.
    h.LoadText(R"({"objects": [
      {"name": "Holder", "position": [1, 0.5, 0], "rotation": [0, 0, 90], "scale": [2, 1, 1],
       "children": [{"name": "Soft", "components": [
         {"type": "MeshFilter", "shape": "blob", "radii": [1, 1, 1], "rings": 48, "segments": 64},
         {"type": "MeshCollider"}]}]}
    ]})");
    struct Case {
        Vec2 at;
        bool hits;
        // World z of the near surface, read only for hits. For the second case the point lies 1.8
        // / 2 = 0.9 of the way out, which gives -sqrt(1 - 0.81) = -0.436.
        float depth;
    };
    const Case cases[] = {
        {{1, 0.5f}, true, -1.0f},    // centre: the near surface at z = -1
        {{1, 2.3f}, true, -0.436f},  // along the long axis (now y): 1.8 of 2 out
        {{2.3f, 0.5f}, false, 0},    // across: the short axis reaches only 1
        {{1, 2.6f}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        Vec3 s = MainCamera().WorldToScreenPoint({c.at.x, c.at.y, 0});
        Ray ray = MainCamera().ScreenPointToRay({s.x, s.y});
        RaycastHit hit;
        bool any = h.engine().Raycast(ray, hit);
        ASSERT_EQ(any, c.hits);
        if (!any) continue;
        EXPECT_EQ(hit.collider->object().name(), "Soft");
        // The tolerance leaves room for the mesh, whose flat triangles only approximate the curved
        // surface.
        EXPECT_NEAR(hit.point.z, c.depth, 0.02f);
        // Holds because the ray runs straight along z, so the distance travelled equals the
        // difference in z.
        EXPECT_NEAR(hit.distance, hit.point.z - ray.origin.z, 1e-3f);
        EXPECT_LT(hit.normal.z, 0);  // facing the camera
        // The parent's uneven scale would stretch a normal that was transformed without being
        // normalised again.
        EXPECT_NEAR(hit.normal.length(), 1, 1e-4f);
    }
}

namespace {
// A phone-shaped screen, wider than the game's 1.6.
class WideScreen : public Backend {
public:
    void ScreenSize(int& w, int& h) const override {
        w = 2000;
        h = 900;
    }
};
}  // namespace

TEST(EnginePhysics, ThePillarboxBarsPressNothingThatWaitsOffTheView) {
    EngineConfig cfg;
    cfg.headless = true;
    cfg.logToStdout = false;
    Engine engine(cfg, std::make_unique<WideScreen>());
    // Makes the engine take its pointer from InjectPointer instead of the backend, which the taps
    // below depend on.
    engine.setInputOverride(true);
    engine.LoadSceneFromText("wide", R"({"objects": [
      {"name": "Waiting", "position": [9.2, 0, 0], "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider", "size": [1.2, 1.2, 1]},
        {"type": "Button", "onClick": [{"target": "Waiting", "method": "Ping"}]}, {"type": "EngProbe", "label": "waiting"}]},
      {"name": "InView", "position": [7.5, 0, 0], "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider"},
        {"type": "Button", "onClick": [{"target": "InView", "method": "Ping"}]}, {"type": "EngProbe", "label": "inview"}]}
    ]})",
                             "wide.json");
    engine.Step();
    // Press and release get a frame each and share one point, so a button under that point sees a
    // complete click.
    auto tap = [&](Vec3 world) {
        Vec3 s = engine.camera().WorldToScreenPoint(world);
        engine.InjectPointer({s.x, s.y}, true);
        engine.Step();
        engine.InjectPointer({s.x, s.y}, false);
        engine.Step();
    };
    float vx, vy, vw, vh;
    engine.camera().viewport(vx, vy, vw, vh);
    // At 900 pixels high a 1.6 view is 1440 wide, leaving 560 of the 2000 pixels, or 280 for each
    // bar. The check makes sure there really is a bar to tap in.
    ASSERT_GT(vx, 100.0f);  // bars at both sides
    tap({9.2f, 0, 0});      // in the right-hand bar, over the waiting button
    tap({7.5f, 0, 0});
    auto count = [&](const std::string& line) {
        return std::count(engine.logLines().begin(), engine.logLines().end(), line);
    };
    EXPECT_EQ(count("waiting ping"), 0);
    // This click also shows that taps work at all here, so the zero above cannot come from dead
    // input.
    EXPECT_EQ(count("inview ping"), 1);
}

TEST(EngineObjects, ReparentingKeepsTheWorldPlacement) {
    Harness h;
    h.LoadText(R"({"objects": [
      {"name": "P", "position": [2, 1, 0], "rotation": [0, 0, 90], "scale": [2, 2, 1]},
      {"name": "C", "position": [3, 1, 0]}
    ]})");
    SceneObject* p = h.Find("P");
    SceneObject* c = h.Find("C");
    // C lies (1, 0) from P in world space. Undoing P's 90 degree turn gives (0, -1), and undoing
    // its scale of 2 gives the local position (0, -0.5).
    c->SetParent(p);
    EXPECT_NEAR(c->position().x, 3, 1e-4f);
    EXPECT_NEAR(c->position().y, 1, 1e-4f);
    EXPECT_NEAR(c->localPosition().x, 0, 1e-4f);
    EXPECT_NEAR(c->localPosition().y, -0.5f, 1e-4f);
    EXPECT_EQ(p->GetChild(0), c);
    // The child now follows: its world offset of (1, 0) from P is unchanged, so it lands at x = 1.
    // Detaching must then keep that place, with local and world position the same.
    p->setPosition({0, 0, 0});
    EXPECT_NEAR(c->position().x, 1, 1e-4f);
    c->SetParent(nullptr);
    EXPECT_NEAR(c->position().x, 1, 1e-4f);
    EXPECT_NEAR(c->localPosition().x, 1, 1e-4f);
    EXPECT_EQ(p->childCount(), 0);
}

TEST(EngineObjects, RotationReadsFollowTheLastWriteOfAnglesOrQuaternion) {
    Harness h;
    h.LoadText(R"({"objects": []})");
    SceneObject* p = h.engine().CreateObject("P");
    SceneObject* c = h.engine().CreateObject("C");
    c->SetParent(p);
    c->setLocalPosition({1, 0, 0});
    p->setLocalEulerAngles({10, 20, 30});
    // Reading the rotation between the two writes matters: if the engine kept the converted value,
    // the second write would have to replace it or the child would stay at the old angles.
    EXPECT_EQ(p->localRotation(), Quat::Euler({10, 20, 30}));
    p->setLocalEulerAngles({0, 0, 90});  // the child follows the latest angles
    EXPECT_NEAR(c->position().x, 0, 1e-5f);
    EXPECT_NEAR(c->position().y, 1, 1e-5f);
    // A quaternion written after angles is kept as given, not rebuilt from its angles.
    const Quat q = Quat::AngleAxis(40, {1, 2, 3});
    p->setLocalEulerAngles({5, 6, 7});
    p->setLocalRotation(q);
    EXPECT_EQ(p->localRotation(), q);
    // P has no parent, so its world rotation must equal the local one exactly, without rounding
    // from a conversion.
    EXPECT_EQ(p->rotation(), q);
}

TEST(EngineObjects, FindObjectIsExactCaseSensitiveAndSeesOnlyActiveObjects) {
    HarnessOptions lax;
    // Several lookups below miss on purpose, and in strict mode a miss fails the run.
    lax.strict = false;
    Harness h(lax);
    h.LoadText(kTwoProbes);
    EXPECT_NE(FindObject("A"), nullptr);
    EXPECT_EQ(FindObject("a"), nullptr);
    EXPECT_EQ(FindObject("B"), nullptr);
    EXPECT_EQ(FindObject("A "), nullptr);
    // The new name must take effect for lookups at once, and the old one must stop matching.
    h.Find("A")->setName("Renamed");
    EXPECT_EQ(FindObject("A"), nullptr);
    EXPECT_NE(FindObject("Renamed"), nullptr);
    EXPECT_NE(FindObjectOfType<EngProbe>(), nullptr);
}

TEST(EngineObjects, StrictLookupOfAMissingNameFailsTheRun) {
    Harness h;
    h.LoadText(kTwoProbes, "fixture");
    // Strict mode still returns null besides recording the failure, so calling code goes on
    // running and has to cope with it.
    EXPECT_EQ(FindObject("Nope"), nullptr);
    EXPECT_TRUE(h.engine().failed());
    EXPECT_NE(h.engine().firstError().find("Nope"), std::string::npos);
    EXPECT_NE(h.engine().firstError().find("fixture"), std::string::npos);
}

TEST(EngineButtons, InteractableMeansColliderAndButtonTogether) {
    Harness h;
    h.LoadText(R"({"objects": [
      {"name": "Go", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider"},
        {"type": "Button", "onClick": [{"target": "Go", "method": "Ping"}]}, {"type": "EngProbe", "label": "go"}]}
    ]})");
    SetButtonInteractable("Go", false);
    EXPECT_FALSE(IsButtonInteractable(h.Find("Go")));
    h.TapObject("Go");
    EXPECT_FALSE(h.Logged("go ping"));
    SetButtonInteractable("Go", true);
    h.TapObject("Go");
    EXPECT_EQ(h.CountLogged("go ping"), 1);
    // Pressed on the button but released elsewhere: no click.
    h.Drag({0, 0, 0}, {5, 4, 0}, 5);
    EXPECT_EQ(h.CountLogged("go ping"), 1);
}

// Each draw builds its own harness, so the generator starts again from the given seed, and returns
// the first 20 integers for comparison. Integer and float draws alternate, so the two kinds are
// tested in one mixed sequence.
TEST(EngineRandom, RangesAreHalfOpenForIntegersClosedForFloatsAndSeedable) {
    auto draw = [](unsigned seed) {
        HarnessOptions o;
        o.seed = seed;
        Harness h(o);
        h.LoadText(kTwoProbes);
        std::vector<int> seen(5, 0), first;
        for (int i = 0; i < 2000; ++i) {
            int v = RandomRange(1, 5);
            EXPECT_TRUE(v >= 1 && v < 5) << v;
            // A failed EXPECT does not stop the test, so this check keeps a bad value from
            // indexing outside the counters.
            if (v >= 1 && v < 5) ++seen[std::size_t(v)];
            float f = RandomRange(0.5f, 0.75f);
            EXPECT_TRUE(f >= 0.5f && f <= 0.75f) << f;
            if (i < 20) first.push_back(v);
        }
        // Four values share 2000 draws, about 500 each; 350 leaves ample room for chance and still
        // catches a value that is rarely or never drawn.
        for (int v = 1; v < 5; ++v) EXPECT_GT(seen[std::size_t(v)], 350);
        EXPECT_EQ(RandomRange(3, 3), 3);  // an empty range gives its minimum
        return first;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(EngineRun, MaxSecondsEndsTheRunWhateverTheTimeScale) {
    // A full-screen ad left open holds the time scale at 0; the run must still end.
    for (float scale : {1.0f, 0.25f, 0.0f}) {
        SCOPED_TRACE(scale);
        EngineConfig cfg;
        cfg.headless = true;
        cfg.logToStdout = false;
        cfg.assetsDir = SW_ASSETS_DIR;
        cfg.maxSeconds = 2;
        Engine engine(cfg);
        engine.setTimeScale(scale);
        int frames = 0;
        // The frame cap keeps the test from hanging: if the limit were measured in scaled time, a
        // scale of 0 would never reach it.
        while (!engine.quitRequested() && frames < 1000) {
            engine.Step();
            ++frames;
        }
        // Two seconds at 60 frames a second, the same at each scale, since the limit counts
        // unscaled time.
        EXPECT_EQ(frames, 120);
        EXPECT_EQ(engine.exitStatus(), 0);
        EXPECT_EQ(engine.exitReason(), "stopped after 2.000 s");
    }
}

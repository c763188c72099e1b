// Malformed content gives one precise line (file, object, field) and never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Value.h"
#include "platform/components/Button.h"
#include "platform/components/SpriteRenderer.h"
#include "support/Harness.h"

using swtest::Harness;

namespace {

// Each row pairs a malformed scene text with the error the loader must report. The test loads
// every text as scene "x" from "x.json", which is why each expected line starts with "x.json:".
struct BadCase {
    // Serves only as the trace label, so a failed expectation tells which row it came from.
    const char* what;
    const char* json;
    const char* error;  // the whole first error line
};

const BadCase kBad[] = {
    {"syntax", "{\"objects\": [\n {\"name\": \"A\",\n]}",
     "x.json: line 3, column 1: syntax error while parsing object key - unexpected ']'; expected string "
     "literal"},
    {"no objects", "{\"things\": []}", "x.json: expected an object with an \"objects\" array"},
    {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "x.json: objects[0] \"A\": components[0].type: no component type \"Nope\""},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "colour": "#fff"}]}]})",
     "x.json: objects[0] \"A\": components[0].colour: no field \"colour\" on SpriteRenderer"},
    {"wrong kind",
     R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sortingOrder": "top"}]}]})",
     "x.json: objects[0] \"A\": components[0].sortingOrder: expected an integer, found string"},
    {"bad vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
     "x.json: objects[0] \"A\": position: expected [x, y, z]"},
    {"missing reference", R"({"objects": [{"name": "A", "parent": "Ghost"}]})",
     "x.json: objects[0] \"A\": parent: no object named \"Ghost\" in the scene"},
    {"child path",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
     "x.json: objects[0] \"A\".children[0] \"B\": components[0].type: no component type \"Nope\""},
    {"unknown button method",
     R"({"objects": [{"name": "Gol2", "components": [{"type": "Button", "onClick": [{"target": "Gol2", "method": "GolButon"}]}]}]})",
     "x.json: objects[0] \"Gol2\": components[0].onClick[0].method: no method \"GolButon\" on Gol2"},
    {"unknown release method",
     R"({"objects": [{"name": "Left", "components": [{"type": "Button", "onPress": [{"target": "Left", "method": "Click"}], "onRelease": [{"target": "Left", "method": "Upp"}]}]}]})",
     "x.json: objects[0] \"Left\": components[0].onRelease[0].method: no method \"Upp\" on Left"},
    {"press wiring not a list",
     R"({"objects": [{"name": "Left", "components": [{"type": "Button", "onPress": "LeftButton"}]}]})",
     "x.json: objects[0] \"Left\": components[0].onPress: expected an array of {target, method, int|string}"},
};

}  // namespace

TEST(SceneLoader, MalformedContentGivesOnePreciseLine) {
    for (const auto& c : kBad) {
        SCOPED_TRACE(c.what);
        swtest::HarnessOptions o;
        // A new harness for each row keeps the error and exit status read below from being left
        // over from an earlier row.
        Harness h(o);
        bool ok = h.engine().LoadSceneFromText("x", c.json, "x.json");
        EXPECT_FALSE(ok);
        EXPECT_TRUE(h.engine().failed());
        // The whole string is compared, so changing a message's wording, path or quoting means
        // changing its row here too.
        EXPECT_EQ(h.engine().firstError(), c.error);
        // This guards the table as well: an expected text with a line break in it could pass the
        // comparison above but not this one.
        EXPECT_EQ(h.engine().firstError().find('\n'), std::string::npos);
        EXPECT_EQ(h.engine().exitStatus(), 2);
    }
}

TEST(SceneLoader, NestingBeyondAFixedDepthIsAContentErrorNotACrash) {
    // Wraps the number 1 in depth pairs of open and close, so nested(2, "[", "]") gives [[1]] and
    // the object form gives {"a":{"a":1}}.
    auto nested = [](int depth, const char* open, const char* close) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        s += "1";
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    // Deep enough to overflow the stack of a recursive reader.
    for (const std::string& deep :
         {nested(35000, "[", "]"), nested(35000, "{\"a\":", "}"), nested(257, "[", "]")}) {
        // The length is enough to tell the cases apart: 70001 for the deep arrays, 210001 for the
        // deep objects and 515 for 257 arrays.
        SCOPED_TRACE(deep.size());
        Harness h;
        std::string json = "{\"objects\": [\n{\"name\": \"A\", \"x\": " + deep + "}]}";
        EXPECT_FALSE(h.engine().LoadSceneFromText("x", json, "x.json"));
        EXPECT_EQ(h.engine().firstError(), "x.json: line 2: nested deeper than 256 levels");
        EXPECT_EQ(h.engine().exitStatus(), 2);
    }
    // Up to the limit, and brackets inside strings, are plain content.
    sw::Value v;
    std::string err;
    // The parser is called directly here, with no scene around the value, so the depth is exactly
    // 256 and pins the last accepted level.
    EXPECT_TRUE(sw::Value::ParseJson(nested(256, "[", "]"), v, err)) << err;
    // Counting brackets without regard to strings would find 1001 levels here. The escaped quote
    // also checks that the string doesn't end early.
    EXPECT_TRUE(sw::Value::ParseJson("[\"" + std::string(1000, '[') + "\\\"\"]", v, err)) << err;
}

TEST(SceneLoader, FieldsOfEveryKindAndReferencesAfterAllObjectsExist) {
    Harness h;
    h.LoadText(R"({"objects": [
      {"name": "Btn", "tag": "PickItems", "position": [1, 2, 3], "rotation": [0, 0, 45], "scale": [2, 2, 1],
       "components": [
         {"type": "SpriteRenderer", "sprite": "common/btn_ok.svg", "color": "#ff8000", "sortingOrder": 7},
         {"type": "BoxCollider"},
         {"type": "Button", "onClick": [{"target": "Later", "method": "Click"}]}]},
      {"name": "Later", "active": false, "parent": "Btn",
       "components": [{"type": "SpriteRenderer", "color": [0.5, 0.25, 1, 0.5]}, {"type": "Button", "enabled": false}]}
    ]})");
    sw::SceneObject* b = h.Find("Btn");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tag(), "PickItems");
    EXPECT_NEAR(b->localEulerAngles().z, 45, 1e-4f);
    auto* sr = b->GetComponent<sw::SpriteRenderer>();
    EXPECT_EQ(sr->sortingOrder, 7);
    // The green byte 80 is 128 in decimal, so the value is about 0.50196. The tolerance is tight
    // enough to tell that from a plain 0.5.
    EXPECT_NEAR(sr->color.g, 128.0f / 255.0f, 1e-3f);
    // "Later" is loaded with active set to false, hence the lookup that includes inactive objects.
    auto* later = h.engine().FindObjectIncludingInactive("Later");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->parent(), b);
    EXPECT_FALSE(later->activeSelf());
    EXPECT_FALSE(later->GetComponent<sw::Button>()->enabled());
    EXPECT_NEAR(later->GetComponent<sw::SpriteRenderer>()->color.a, 0.5f, 1e-4f);
    // "Btn" names "Later" before that object appears in the text, so the target can only be
    // resolved once both exist.
    EXPECT_EQ(b->GetComponent<sw::Button>()->onClick.at(0).target, later);
    // Find goes by object name, so a tag of the same text must not match.
    EXPECT_EQ(h.Find("Untagged"), nullptr);
    // The JSON gives this object no tag, so this is the default.
    EXPECT_EQ(later->tag(), "Untagged");
}

TEST(SceneLoader, EveryShippedSceneLoadsAndRunsItsFirstSecond) {
    namespace fs = std::filesystem;
    int loaded = 0;
    for (auto& entry : fs::directory_iterator(fs::path(SW_ASSETS_DIR) / "scenes")) {
        // The file stem becomes the scene name passed to Load, so build.json has to be left out
        // along with files that aren't JSON.
        if (entry.path().extension() != ".json" || entry.path().stem() == "build") continue;
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        Harness h;
        // A scene that fails to load ends the whole test here, and the remaining files are not
        // tried.
        ASSERT_TRUE(h.Load(name));
        h.Run(1.0f);
        EXPECT_FALSE(h.engine().failed()) << h.engine().firstError();
        ++loaded;
    }
    (void)loaded;

    Harness probe;
    // An assertion rather than an expectation, because the next line reads index 1.
    ASSERT_GE(probe.engine().buildList().size(), 2u);
    EXPECT_EQ(probe.engine().buildList()[1], "mainmenu");
}

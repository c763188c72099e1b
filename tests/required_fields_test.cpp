// Fields a component declares required: a stock scene with any one of them taken away is one
// content error naming the scene file, the object, the component and the field, never a crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "platform/Registry.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Damages stock scenes in memory, one field at a time, and checks that loading each fails with
// exactly the expected message. FindComponents walks a scene and gives every component a label,
// from which the expected message is built, and a pointer, through which the field is edited in a
// copy of the document. LoadEdited loads that copy in a harness of its own and returns the
// outcome. The last test repeats one such case with the real program, on a temporary assets
// directory.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

json StockScene(const std::string& name) {
    return json::parse(ReadText(fs::path(SW_ASSETS_DIR) / "scenes" / (name + ".json")));
}

// Where a component sits in a scene file, as the loader names it, and how to reach it again.
struct Place {
    std::string label;  // objects[3] "scene3": components[0]
    // A path rather than a reference into one document, so it reaches the same component in any
    // copy of the scene.
    json::json_pointer pointer;
    std::string type;
};

// Walks depth first, an object's components before its children. The label and the pointer grow
// together: component 1 of child 2 of the first object gets 'objects[0] "A".children[2] "B":
// components[1]' and /objects/0/children/2/components/1. An empty prefix marks the top level, and
// a missing name or type becomes an empty string.
void FindComponents(const json& objects, const std::string& prefix, const json::json_pointer& at,
                    std::vector<Place>& out) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const json& o = objects[i];
        std::string label = prefix + (prefix.empty() ? "" : ".") + (prefix.empty() ? "objects" : "children") +
                            "[" + std::to_string(i) + "] \"" + o.value("name", "") + "\"";
        if (o.contains("components"))
            for (std::size_t k = 0; k < o["components"].size(); ++k)
                out.push_back({label + ": components[" + std::to_string(k) + "]", at / i / "components" / k,
                               o["components"][k].value("type", "")});
        if (o.contains("children")) FindComponents(o["children"], label, at / i / "children", out);
    }
}

struct Failure {
    bool loaded;
    int status;
    std::string error;
};

Failure LoadEdited(const std::string& scene, const json& doc) {
    // A new harness for each load, so the status and first error come from this document and not
    // from an earlier failure.
    swtest::Harness h;
    bool ok = h.engine().LoadSceneFromText(scene, doc.dump(1), "assets/scenes/" + scene + ".json");
    return {ok, h.engine().exitStatus(), h.engine().firstError()};
}

// These names become file names, so their case matters, as in "Scene9".
const char* const kScenes[] = {"splash", "mainmenu", "loading", "scene1", "scene2", "scene3",
                               "scene4", "scene5",   "scene6",  "scene7", "scene8", "Scene9"};

}  // namespace

TEST(RequiredFields, EveryRequiredFieldTakenFromAStockSceneIsOneContentError) {
    std::set<std::string> covered;
    for (const char* scene : kScenes) {
        json doc = StockScene(scene);
        std::vector<Place> places;
        FindComponents(doc["objects"], "", json::json_pointer("/objects"), places);
        for (const Place& p : places) {
            const sw::TypeInfo* type = sw::Registry::Get().Find(p.type);
            // Components whose type the registry does not know have no field list to test.
            if (!type) continue;
            for (const sw::FieldInfo& f : type->fields) {
                if (!f.required) continue;
                SCOPED_TRACE(std::string(scene) + ": " + p.label + "." + f.name);
                // Copied anew for each field, so exactly one field is missing at each load.
                json cut = doc;
                // Erasing an absent key does nothing, so without this check the scene would be
                // loaded unedited.
                ASSERT_TRUE(cut[p.pointer].contains(f.name))
                    << "the stock scene must give every required field";
                cut[p.pointer].erase(f.name);
                Failure r = LoadEdited(scene, cut);
                EXPECT_FALSE(r.loaded);
                EXPECT_EQ(r.status, 2);
                EXPECT_EQ(r.error, "assets/scenes/" + std::string(scene) + ".json: " + p.label + "." +
                                       f.name + ": " + p.type + " needs this field (" +
                                       sw::FieldKindName(f.kind) + ")");
                // Records the types that had a required field tested. A type that stopped
                // declaring any would otherwise drop out of the loops above without a failure.
                covered.insert(p.type);
            }
        }
    }
    // Every step controller and every screen that holds references is in the table.
    for (const char* t : {"scene1", "scene2", "scene3", "scene4", "scene5", "scene6", "scene7", "scene8",
                          "PrivacyPolicy", "slimeEnd", "slimePlaySound"})
        EXPECT_TRUE(covered.count(t)) << t << " declares no required field";
}

// Given but not holding what the component needs: each is one line at load, naming the field.
TEST(RequiredFields, AValueThatDoesNotHoldWhatTheComponentNeedsIsOneContentError) {
    struct Case {
        const char* what;
        const char* field;
        // A nullptr here becomes a JSON null, so the field is present but empty, unlike the erased
        // fields of the test above.
        json value;
        const char* message;
    } cases[] = {
        {"null reference", "MachineCollider1", nullptr, "scene3 needs an object here"},
        {"no such object", "MachineCollider1", "Nowhere", "no object named \"Nowhere\" in the scene"},
        {"wrong kind", "MachineCollider1", 5, "expected an object name, found number"},
        {"short list", "lockImages", json::array({"Lock2", "Lock3"}),
         "scene3 needs a list of at least 5 entries, found 2"},
        {"list with a hole", "lockImages", json::array({"Lock2", nullptr, "Lock4", "Lock5", "Lock6"}),
         "scene3 entry 1 needs an object"},
        {"list of the wrong kind", "lockImages", "Lock2", "expected an array, found string"},
    };
    json doc = StockScene("scene3");
    std::vector<Place> places;
    FindComponents(doc["objects"], "", json::json_pointer("/objects"), places);
    // Points into places, which must not be changed while step is in use.
    const Place* step = nullptr;
    for (const Place& p : places)
        if (p.type == "scene3") step = &p;
    ASSERT_NE(step, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json edited = doc;
        edited[step->pointer][c.field] = c.value;
        Failure r = LoadEdited("scene3", edited);
        EXPECT_FALSE(r.loaded);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.error, "assets/scenes/scene3.json: " + step->label + "." + c.field + ": " + c.message);
    }
}

// The whole game, as a player would start it on damaged content: exit 2 and one line.
TEST(RequiredFields, TheGameEndsWithAContentErrorOnAStepWithoutItsInlet) {
    // The process id keeps simultaneous runs apart, and clearing the directory first removes what
    // an earlier process with the same id may have left.
    fs::path dir = fs::temp_directory_path() / ("sw-required-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    // Everything but the scenes folder is linked rather than copied. That folder is a real
    // directory, so scene3.json can be replaced there without touching the stock assets.
    for (const auto& e : fs::directory_iterator(SW_ASSETS_DIR))
        if (e.path().filename() != "scenes")
            fs::create_directory_symlink(e.path(), dir / e.path().filename());
    for (const auto& e : fs::directory_iterator(fs::path(SW_ASSETS_DIR) / "scenes"))
        if (e.path().filename() != "scene3.json")
            fs::create_symlink(e.path(), dir / "scenes" / e.path().filename());
    std::string text = ReadText(fs::path(SW_ASSETS_DIR) / "scenes" / "scene3.json");
    json doc = json::parse(text);
    std::vector<Place> places;
    FindComponents(doc["objects"], "", json::json_pointer("/objects"), places);
    for (const Place& p : places)
        if (p.type == "scene3") doc[p.pointer].erase("MachineCollider1");
    // The temporary stream closes at the end of this statement, so the file is completely written
    // before the program starts.
    std::ofstream(dir / "scenes" / "scene3.json") << doc.dump(1);

    // The order of the redirections matters: stderr is sent to the pipe first, then stdout alone
    // is discarded. The preferences go inside the temporary directory and are removed with it.
    std::string cmd = std::string(SW_APP_PATH) + " --headless --scene scene3 --max-seconds 5 --assets " +
                      dir.string() + " --prefs " + (dir / "prefs").string() + " 2>&1 >/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string err;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) err += buf;
    // pclose returns a wait status, not the exit code, so it is unpacked with the macros below.
    int status = ::pclose(p);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // The message gives the path as assets/scenes/scene3.json, although the program was pointed at
    // the temporary directory.
    EXPECT_NE(err.find("slimeworks: content error: assets/scenes/scene3.json: "), std::string::npos) << err;
    EXPECT_NE(err.find("components[0].MachineCollider1: scene3 needs this field (an object reference)\n"),
              std::string::npos)
        << err;
    // One newline in all of stderr means the content error is the only line printed there.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

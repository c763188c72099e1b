// The folder boundaries: which folder may include which (downwards only), only platform/ sees
// SDL, curl or JSON, and no game folder reaches into the backends. A file that breaks a rule
// is named with the include that breaks it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One offending include: the file's path relative to the scanned root and the raw text of the
// line. Describe turns these into the failure message, so a failing run names the place to mend.
struct Breach {
    std::string file, line;
};

// The header named by an include line, or "" for any other line.
std::string IncludedHeader(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    // Blanks may stand between the # and the word, so "#  include <SDL.h>" counts as well.
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
    std::size_t open = line.find_first_of("<\"", i + 7);
    if (open == std::string::npos) return "";
    // Either closing mark ends the name: "#include <curl/curl.h>" gives curl/curl.h.
    std::size_t close = line.find_first_of(">\"", open + 1);
    return close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
}

// rfind from position 0 can match only at the very start, so "platform/sdl/x.h" is not caught by a
// prefix that occurs further in.
bool StartsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
    for (auto& p : prefixes)
        if (s.rfind(p, 0) == 0) return true;
    return false;
}

// The includes of every source file under `folders` that start with one of `forbidden`.
std::vector<Breach> IncludesMatching(const fs::path& root, const std::vector<std::string>& folders,
                                     const std::vector<std::string>& forbidden) {
    std::vector<Breach> found;
    for (auto& folder : folders) {
        // Iterating a folder that does not exist would throw. The last test relies on this skip,
        // as it creates only "steps".
        if (!fs::exists(root / folder)) continue;
        for (auto& entry : fs::recursive_directory_iterator(root / folder)) {
            auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(entry.path());
            for (std::string l; std::getline(in, l);) {
                std::string header = IncludedHeader(l);
                if (!header.empty() && StartsWithAny(header, forbidden))
                    found.push_back({fs::relative(entry.path(), root).string(), l});
            }
        }
    }
    return found;
}

// Who may include whom: app on top, then the screens and the steps, then what they share
// (interaction, ads), then core, then the engine layer. Every arrow points down.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"app", {"app", "screens", "steps", "interaction", "ads", "core", "platform"}},
    {"screens", {"screens", "interaction", "ads", "core", "platform"}},
    {"steps", {"steps", "interaction", "ads", "core", "platform"}},
    {"interaction", {"interaction", "core", "platform"}},
    {"ads", {"ads", "core", "platform"}},
    {"core", {"core", "platform"}},
    {"platform", {"platform"}},
};

// The includes of one of the table's folders that the table does not allow its files.
std::vector<Breach> FolderBreaches(const fs::path& root) {
    std::vector<Breach> found;
    for (auto& [folder, allowed] : kMayInclude) {
        if (!fs::exists(root / folder)) continue;
        for (auto& entry : fs::recursive_directory_iterator(root / folder)) {
            auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(entry.path());
            for (std::string l; std::getline(in, l);) {
                std::string header = IncludedHeader(l);
                std::string top = header.substr(0, header.find('/'));
                if (top == header || !kMayInclude.count(top) || allowed.count(top)) continue;
                found.push_back({fs::relative(entry.path(), root).string(), l});
            }
        }
    }
    return found;
}

std::string Describe(const std::vector<Breach>& b) {
    std::string s;
    for (auto& x : b) s += "\n  " + x.file + ": " + x.line;
    return s;
}

const std::vector<std::string> kGameFolders = {"core", "screens", "steps", "interaction", "ads", "app"};
const std::vector<std::string> kLibraryHeaders = {"SDL", "curl/", "nlohmann/", "httplib", "jni.h"};
const std::vector<std::string> kBackendHeaders = {"platform/sdl/", "platform/render/",
                                                  "platform/adnetworks/jni/"};

TEST(Layering, EachFolderIncludesOnlyTheFoldersBelowIt) {
    auto breaches = FolderBreaches(SW_SOURCE_DIR);
    EXPECT_TRUE(breaches.empty()) << Describe(breaches);
}

// Widening the table must not close a circle (as ads -> steps -> ads once did).
TEST(Layering, TheTableHasNoCircle) {
    std::map<std::string, int> state;  // 1 on the current path, 2 done
    std::function<bool(const std::string&)> circle = [&](const std::string& f) {
        if (state[f] == 1) return true;
        if (state[f] == 2) return false;
        state[f] = 1;
        for (auto& to : kMayInclude.at(f))
            if (to != f && circle(to)) return true;
        state[f] = 2;
        return false;
    };
    for (auto& [folder, allowed] : kMayInclude) {
        for (auto& to : allowed) EXPECT_TRUE(kMayInclude.count(to)) << folder << " -> " << to;
        EXPECT_FALSE(circle(folder)) << "a circle through " << folder;
    }
}

TEST(Layering, OnlyTheEngineLayerSeesLibraryHeaders) {
    auto breaches = IncludesMatching(SW_SOURCE_DIR, kGameFolders, kLibraryHeaders);
    EXPECT_TRUE(breaches.empty()) << Describe(breaches);
}

TEST(Layering, GameFoldersStayOutOfTheBackends) {
    auto breaches = IncludesMatching(SW_SOURCE_DIR, kGameFolders, kBackendHeaders);
    EXPECT_TRUE(breaches.empty()) << Describe(breaches);
}

TEST(Layering, TheCheckSeesABreach) {
    fs::path root = fs::temp_directory_path() / ("sw_layering_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "steps");
    fs::create_directories(root / "ads");
    std::ofstream(root / "steps" / "Bad.cpp")
        << "#include <SDL2/SDL.h>\n#include \"platform/sdl/SpriteCache.h\"\n#include \"ads/AdCalls.h\"\n";
    std::ofstream(root / "ads" / "Up.cpp") << "#include \"core/PrefKeys.h\"\n#include \"steps/scene3.h\"\n";
    EXPECT_EQ(IncludesMatching(root, kGameFolders, kLibraryHeaders).size(), 1u);
    EXPECT_EQ(IncludesMatching(root, kGameFolders, kBackendHeaders).size(), 1u);
    auto up = FolderBreaches(root);
    ASSERT_EQ(up.size(), 1u) << Describe(up);
    EXPECT_EQ(up[0].file, "ads/Up.cpp");
    fs::remove_all(root);
}

}  // namespace

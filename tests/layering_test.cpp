// The folder boundaries: only platform/ sees SDL, curl or JSON, and no game folder reaches
// into the backends. A file that breaks a rule is named with the include that breaks it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Breach {
    std::string file, line;
};

// The includes of every source file under `folders` that match `forbidden`.
std::vector<Breach> IncludesMatching(const fs::path& root, const std::vector<std::string>& folders,
                                     const std::regex& forbidden) {
    std::vector<Breach> found;
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    for (auto& folder : folders) {
        if (!fs::exists(root / folder)) continue;
        for (auto& entry : fs::recursive_directory_iterator(root / folder)) {
            auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(entry.path());
            for (std::string l; std::getline(in, l);) {
                std::smatch m;
                if (std::regex_search(l, m, include) && std::regex_search(m[1].str(), forbidden))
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
const std::regex kLibraryHeaders(R"(^(SDL2?/|SDL[_.]|curl/|nlohmann/|httplib))");
const std::regex kBackendHeaders(R"(^platform/(sdl|render)/)");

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
    std::ofstream(root / "steps" / "Bad.cpp") << "#include <SDL2/SDL.h>\n#include \"platform/sdl/SpriteCache.h\"\n";
    EXPECT_EQ(IncludesMatching(root, kGameFolders, kLibraryHeaders).size(), 1u);
    EXPECT_EQ(IncludesMatching(root, kGameFolders, kBackendHeaders).size(), 1u);
    fs::remove_all(root);
}

}  // namespace

#pragma once
// Scene names as the content and the build list know them. Every load goes by name except
// the start-up hand-over, which goes by build index.
#include <string>

struct SceneTable {
    static constexpr int StartupBuildIndex = 0;   // the start-up screen, loaded at launch
    static constexpr int MainMenuBuildIndex = 1;  // "mainmenu"

    static constexpr const char* MainMenu = "mainmenu";
    static constexpr const char* Loading = "loading";
    static constexpr const char* EndScreen = "Scene9";  // capital S, unlike every other scene

    // "scene1" ... "scene8".
    static std::string Step(int n) { return "scene" + std::to_string(n); }
};

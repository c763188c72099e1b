/*
 * Derives scene names from the .json entries under scenes/ and tests single names, both leaving
 * out the build list.
 */
#include "platform/SceneFiles.h"

#include <algorithm>

#include "platform/ContentSource.h"

namespace sw {

std::vector<std::string> SceneFiles(const ContentSource& content) {
    std::vector<std::string> names;
    const std::string ext = ".json";
    for (const std::string& f : content.List("scenes")) {
        // The size test comes first: it keeps the subtraction from wrapping, and a file called
        // just ".json" yields no empty name.
        if (f.size() <= ext.size() || f.compare(f.size() - ext.size(), ext.size(), ext) != 0) continue;
        std::string name = f.substr(0, f.size() - ext.size());
        if (name != "build") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool SceneFileExists(const ContentSource& content, const std::string& name) {
    return name != "build" && ContentSource::SafeName(name) && content.Exists("scenes/" + name + ".json");
}

}  // namespace sw

#include "platform/SceneFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace sw {

std::vector<std::string> SceneFiles(const std::string& assetsDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(assetsDir + "/scenes", ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto& p = it->path();
        if (p.extension() != ".json" || !it->is_regular_file(ec)) continue;
        std::string name = p.stem().string();
        if (name != "build") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool SceneFileExists(const std::string& assetsDir, const std::string& name) {
    std::error_code ec;
    return name != "build" && name.find('/') == std::string::npos &&
           std::filesystem::is_regular_file(assetsDir + "/scenes/" + name + ".json", ec);
}

}  // namespace sw

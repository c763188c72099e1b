#pragma once
#include <string>
#include <vector>

namespace sw {

// The scenes a content folder holds: the names of assets/scenes/*.json, sorted, without the
// build list. For messages that name what could have been meant.
std::vector<std::string> SceneFiles(const std::string& assetsDir);
bool SceneFileExists(const std::string& assetsDir, const std::string& name);

}  // namespace sw

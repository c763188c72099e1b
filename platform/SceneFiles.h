#pragma once
#include <string>
#include <vector>

namespace sw {

class ContentSource;

// The scenes the content holds: the names of scenes/*.json, sorted, without the build list.
// For messages that name what could have been meant.
std::vector<std::string> SceneFiles(const ContentSource& content);
bool SceneFileExists(const ContentSource& content, const std::string& name);

}  // namespace sw

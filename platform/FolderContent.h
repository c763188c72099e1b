#pragma once
// Content in a folder of plain files (a desktop build, development, tests).
#include <string>

#include "platform/ContentSource.h"

namespace sw {

class FolderContent : public ContentSource {
public:
    explicit FolderContent(std::string folder) : folder_(std::move(folder)) {}
    // Messages name the entry as it stands in the source tree.
    std::string Label(const std::string& name) const override { return "assets/" + name; }
    const std::string& folder() const { return folder_; }

protected:
    Got ReadEntry(const std::string& name, std::string& out, std::size_t maxBytes,
                  std::string& why) const override;
    bool HasEntry(const std::string& name) const override;

public:
    std::vector<std::string> List(const std::string& folder) const override;

private:
    std::string folder_;
};

}  // namespace sw

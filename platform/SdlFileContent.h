#pragma once
// Content read through SDL_RWFromFile: on a device, relative names are read from the
// application package's assets; elsewhere they are files under `root`.
#include <string>

#include "platform/ContentSource.h"

namespace sw {

class SdlFileContent : public ContentSource {
public:
    // `root` is put before every name ("" on a device: the package's own root).
    explicit SdlFileContent(std::string root) : root_(std::move(root)) {}
    std::string Label(const std::string& name) const override { return "assets/" + name; }

protected:
    Got ReadEntry(const std::string& name, std::string& out, std::size_t maxBytes,
                  std::string& why) const override;
    bool HasEntry(const std::string& name) const override;

public:
    std::vector<std::string> List(const std::string& folder) const override;

private:
    std::string PathOf(const std::string& name) const { return root_.empty() ? name : root_ + "/" + name; }
    std::string root_;
};

}  // namespace sw

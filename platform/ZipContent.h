#pragma once
// Content in a zip archive (libzip), at the archive's root or under one top folder "assets/".
// An archive that cannot be opened, or one with an entry whose name climbs out ("../x", "/x"),
// is refused as a whole; a damaged entry is found when it is read (its checksum is checked).
#include <memory>
#include <mutex>
#include <string>

#include "platform/ContentSource.h"

typedef struct zip zip_t;

namespace sw {

class ZipContent : public ContentSource {
public:
    static std::unique_ptr<ZipContent> Open(const std::string& archive, std::string& error);
    ~ZipContent() override;
    std::string Label(const std::string& name) const override { return archive_ + ": " + name; }
    const std::string& archive() const { return archive_; }
    // "assets/" when the content sits under that top folder, else "".
    const std::string& prefix() const { return prefix_; }

protected:
    Got ReadEntry(const std::string& name, std::string& out, std::size_t maxBytes,
                  std::string& why) const override;
    bool HasEntry(const std::string& name) const override;

public:
    std::vector<std::string> List(const std::string& folder) const override;

private:
    ZipContent(std::string archive, zip_t* zip, std::string prefix)
        : archive_(std::move(archive)), zip_(zip), prefix_(std::move(prefix)) {}
    std::string archive_;
    zip_t* zip_;
    std::string prefix_;
    mutable std::mutex mutex_;  // libzip's handle is not shared between threads
};

}  // namespace sw

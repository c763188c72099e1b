#pragma once
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace swtest {

// Stands in for the system's browser: remembers what it was asked to open.
class RecordingBackend : public sw::Backend {
public:
    explicit RecordingBackend(std::vector<std::string>& opened) : opened_(opened) {}
    bool OpenURL(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

private:
    std::vector<std::string>& opened_;
};

}  // namespace swtest

#pragma once
// The run's log: every line kept (up to a cap) for tests and tools, and echoed to standard
// output as "T TEXT".
#include <cstddef>
#include <string>
#include <vector>

namespace sw {

class EngineLog {
public:
    EngineLog(bool toStdout, bool flushEachLine) : toStdout_(toStdout), flush_(flushEachLine) {}
    // One line whatever the text holds (control characters escaped, cut at LogText::kMaxBytes);
    // returns the line as written.
    std::string Write(float time, const std::string& raw);
    const std::vector<std::string>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    bool toStdout_, flush_;
    std::vector<std::string> lines_;
    std::size_t cap_ = 20000;
};

}  // namespace sw

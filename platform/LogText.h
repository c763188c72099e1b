#pragma once
// What a log line may hold. Texts from servers and networks end up in the log, and a line
// break or a terminal escape in them could fake lines of the log or restyle the terminal, so
// every line is made safe before it is written: control characters are spelled out (\n, \r,
// \t, \x1b; U+0080..U+009F as \u0085), bytes that are not UTF-8 as \xHH, and a line longer
// than kMaxBytes is cut with a marker saying how long it was. Printable text, UTF-8 letters
// included, passes unchanged.
#include <cstddef>
#include <string>
#include <string_view>

namespace sw {

struct LogText {
    static constexpr std::size_t kMaxBytes = 512;
    static std::string Safe(std::string_view text);
};

}  // namespace sw

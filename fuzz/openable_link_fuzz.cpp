// libFuzzer entry for the link check in front of the system opener: whatever a server sends
// as a link, only web and store links without control characters, spaces, direction overrides
// or a user name before the host may pass.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Api.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string link(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (!sw::IsOpenableLink(link, &why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    for (unsigned char c : link)
        if (c < 0x21 || c == 0x7f) std::abort();
    std::string scheme = link.substr(0, link.find(':'));
    for (auto& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https" && scheme != "market") std::abort();
    for (const char* mark : {"\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE",
                             "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9"})
        if (link.find(mark) != std::string::npos) std::abort();
    if (scheme != "market") {
        std::string rest = link.substr(link.find(':') + 3);
        if (rest.substr(0, rest.find_first_of("/?#")).find('@') != std::string::npos) std::abort();
    }
    return 0;
}

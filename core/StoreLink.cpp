/*
 * Builds the details address of the running application and hands it to the platform to open.
 */
#include "core/StoreLink.h"

#include <cctype>

#include "platform/Api.h"

namespace {
std::string PercentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 non-negative, as isalnum and the table index need.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            // High half first: a space, 0x20, gives 2 and 0, so "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

std::string StoreLink::DetailsPage(const std::string& storeAddress, const std::string& identifier) {
    std::string base = storeAddress;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/store/apps/details?id=" + PercentEncode(identifier);
}

void StoreLink::Open(const std::string& storeAddress) {
    sw::App::OpenURL(DetailsPage(storeAddress, sw::App::Identifier()));
}

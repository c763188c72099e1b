#include "platform/LogText.h"

#include <vector>

namespace sw {

namespace {

// Length of the well-formed UTF-8 sequence starting at t[i] (2 to 4 bytes), or 0.
std::size_t Utf8Length(std::string_view t, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;  // overlong
        if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;  // overlong
        if (c == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    if (i + n > t.size()) return 0;
    const unsigned char second = static_cast<unsigned char>(t[i + 1]);
    if (second < lo || second > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

// "\xHH" for a byte, "\u00HH" for a C1 control.
void AppendHex(const char* prefix, unsigned value, std::string& out) {
    static const char kDigits[] = "0123456789abcdef";
    out += prefix;
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

// Appends the logged form of the character at t[i]; returns where the next one starts.
std::size_t AppendOne(std::string_view t, std::size_t i, std::string& out) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c >= 0x20 && c < 0x7f) {
        out += char(c);
        return i + 1;
    }
    if (c < 0x80) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            AppendHex("\\x", c, out);
        return i + 1;
    }
    const std::size_t n = Utf8Length(t, i);
    if (n == 0) {
        AppendHex("\\x", c, out);
        return i + 1;
    }
    const unsigned char second = static_cast<unsigned char>(t[i + 1]);
    if (c == 0xC2 && second <= 0x9F) {  // U+0080..U+009F, the C1 controls
        AppendHex("\\u00", second, out);
        return i + 2;
    }
    out.append(t.substr(i, n));
    return i + n;
}

}  // namespace

std::string LogText::Safe(std::string_view text) {
    std::string out;
    out.reserve(text.size() < kMaxBytes ? text.size() : kMaxBytes + 8);
    std::vector<std::size_t> ends;  // where each character's logged form ends, while it fits
    for (std::size_t i = 0; i < text.size();) {
        i = AppendOne(text, i, out);
        if (out.size() > kMaxBytes) break;
        ends.push_back(out.size());
    }
    if (out.size() <= kMaxBytes) return out;
    const std::string marker = "...[cut, " + std::to_string(text.size()) + " bytes in all]";
    std::size_t keep = 0;
    for (std::size_t e : ends)
        if (e + marker.size() <= kMaxBytes) keep = e;
    out.resize(keep);
    return out + marker;
}

}  // namespace sw

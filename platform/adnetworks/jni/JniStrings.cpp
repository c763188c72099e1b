/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, and carries it to and from Java
 * strings as UTF-16. ToJava goes through Utf16 and NewString, ToUtf8 through GetStringRegion and
 * Utf8.
 */
#include "platform/adnetworks/jni/JniStrings.h"

#include <vector>

namespace sw::ads {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at s[i], advancing i; a malformed sequence reads as one replacement character.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
    // The caller guarantees that i is inside the string.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i++);
    if (b < 0x80) return b;
    int more = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
    if (more < 0) return kReplacement;
    // Keeps the lead byte's payload bits: E2 82 AC starts with 2 and ends as 0x20AC.
    char32_t c = b & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        // The offending byte is not consumed, so it is read next as a start of its own.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    bool overlong = (more == 2 && c < 0x800) || (more == 3 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return kReplacement;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u16string JniStrings::Utf16(const std::string& utf8) {
    std::u16string out;
    // UTF-16 needs no more units than UTF-8 has bytes: four bytes become two units at most.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = NextCodePoint(utf8, i);
        if (c < 0x10000) {
            out += char16_t(c);
        } else {
            // For U+1F600 this leaves 0xF600, giving the pair D83D DE00.
            c -= 0x10000;
            out += char16_t(0xD800 | (c >> 10));
            out += char16_t(0xDC00 | (c & 0x3FF));
        }
    }
    return out;
}

std::string JniStrings::Utf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // The bounds check comes before s[i + 1] is read.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = kReplacement;  // a lone surrogate
        AppendUtf8(out, c);
    }
    return out;
}

jstring JniStrings::ToJava(JNIEnv* env, const std::string& utf8) {
    std::u16string s = Utf16(utf8);
    // The length is passed explicitly, so an embedded NUL survives.
    return env->NewString(reinterpret_cast<const jchar*>(s.data()), jsize(s.size()));
}

std::string JniStrings::ToUtf8(JNIEnv* env, jstring s) {
    // Events without text pass null and get an empty string.
    if (!s) return {};
    jsize n = env->GetStringLength(s);
    std::u16string buf(std::size_t(n), u'\0');
    env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(buf.data()));
    return Utf8(buf);
}

}  // namespace sw::ads

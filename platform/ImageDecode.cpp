#include "platform/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

namespace sw {
namespace {

enum class Kind { Png, Jpeg };

struct Header {
    Kind kind = Kind::Png;
    std::uint32_t width = 0, height = 0;
};

std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t Be16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }

bool Fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

// Signature, IHDR, then the chunk list up to IEND, so a cut-off file is refused
// before libpng gets to read past what we hold.
bool ReadPngHeader(const std::uint8_t* d, std::size_t n, Header& h, std::string* why) {
    static constexpr std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n < 8 + 25 || std::memcmp(d, kSig, 8) != 0) return Fail(why, "not a PNG");
    if (Be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) return Fail(why, "PNG without IHDR");
    h.kind = Kind::Png;
    h.width = Be32(d + 16);
    h.height = Be32(d + 20);
    std::size_t pos = 8;
    bool idat = false;
    while (n - pos >= 12) {
        std::uint32_t len = Be32(d + pos);
        if (len > 0x7FFFFFFFu) return Fail(why, "bad PNG chunk length");
        if (len > n - pos - 12) break;
        const std::uint8_t* type = d + pos + 4;
        if (std::memcmp(type, "IDAT", 4) == 0) idat = true;
        if (std::memcmp(type, "IEND", 4) == 0) {
            if (!idat) return Fail(why, "PNG without image data");
            return true;
        }
        pos += 12 + std::size_t{len};
    }
    return Fail(why, "truncated PNG");
}

bool IsSof(std::uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// Walks the marker segments to the first frame header; the entropy-coded data after the
// first scan must end in EOI, otherwise the decoder would pad a cut-off file with grey.
bool ReadJpegHeader(const std::uint8_t* d, std::size_t n, Header& h, std::string* why) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return Fail(why, "not a JPEG");
    h.kind = Kind::Jpeg;
    std::size_t pos = 2;
    bool frame = false;
    for (;;) {
        if (pos >= n || d[pos] != 0xFF) return Fail(why, pos >= n ? "truncated JPEG" : "bad JPEG marker");
        while (pos < n && d[pos] == 0xFF) ++pos;
        if (pos >= n) return Fail(why, "truncated JPEG");
        std::uint8_t m = d[pos++];
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length field
        if (m == 0x00 || m == 0xD8 || m == 0xD9) return Fail(why, "bad JPEG marker");
        if (n - pos < 2) return Fail(why, "truncated JPEG");
        std::size_t len = Be16(d + pos);
        if (len < 2 || len > n - pos) return Fail(why, "truncated JPEG");
        if (IsSof(m) && !frame) {
            if (len < 8) return Fail(why, "bad JPEG frame header");
            h.height = Be16(d + pos + 3);
            h.width = Be16(d + pos + 5);
            frame = true;
        }
        pos += len;
        if (m == 0xDA) break;  // start of scan: entropy-coded data follows
    }
    if (!frame) return Fail(why, "JPEG without frame header");
    for (std::size_t i = pos; i + 1 < n; ++i)
        if (d[i] == 0xFF && d[i + 1] == 0xD9) return true;
    return Fail(why, "truncated JPEG");
}

void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

bool DecodeImage(const std::uint8_t* data, std::size_t size, Image& out, std::string* why, int maxW, int maxH) {
    out = Image{};
    if (!data || size == 0) return Fail(why, "empty");
    Header h;
    bool png = size >= 8 && data[0] == 0x89;
    if (!(png ? ReadPngHeader(data, size, h, why) : ReadJpegHeader(data, size, h, why))) return false;
    if (h.width == 0 || h.height == 0) return Fail(why, "zero size");
    if (h.width > static_cast<std::uint32_t>(maxW) || h.height > static_cast<std::uint32_t>(maxH))
        return Fail(why, std::to_string(h.width) + "x" + std::to_string(h.height) + " over " +
                             std::to_string(maxW) + "x" + std::to_string(maxH));
    if (size > static_cast<std::size_t>(INT32_MAX)) return Fail(why, "too big");

    InitOnce();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return Fail(why, SDL_GetError());
    SDL_Surface* loaded = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return Fail(why, std::string("decoder: ") + SDL_GetError());
    if (loaded->w != static_cast<int>(h.width) || loaded->h != static_cast<int>(h.height)) {
        SDL_FreeSurface(loaded);
        return Fail(why, "decoded size differs from header");
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return Fail(why, std::string("convert: ") + SDL_GetError());

    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    out.rgba.resize(row * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + row * static_cast<std::size_t>(y),
                    src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), row);
    SDL_UnlockSurface(rgba);
    out.width = rgba->w;
    out.height = rgba->h;
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace sw

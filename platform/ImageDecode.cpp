/*
 * Turns PNG or JPEG bytes into RGBA8 in two stages. A walk over the raw bytes first finds the size
 * and turns away cut-off files; only then does SDL_image decode the whole picture. The decoded
 * surface is converted in bands of rows, which are either copied straight to the result or
 * averaged down by Reducer. Every failure leaves the result empty.
 */
#include "platform/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace sw {
namespace {

enum class Kind { Png, Jpeg };

struct Header {
    Kind kind = Kind::Png;
    std::uint32_t width = 0, height = 0;
};

// Both formats store numbers high byte first. Each byte is widened before its shift, so a top byte
// of 0x80 or more cannot overflow a signed int.
std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t Be16(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 8) | p[1];
}

bool Fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

// Signature, IHDR, then the chunk list up to IEND, so a cut-off file is refused
// before libpng gets to read past what we hold.
bool ReadPngHeader(const std::uint8_t* d, std::size_t n, Header& h, std::string* why) {
    static constexpr std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 8 signature bytes plus a whole IHDR chunk of 25 (length 4, type 4, data 13, CRC 4); the
    // fixed offsets read below all lie within these 33 bytes.
    if (n < 8 + 25 || std::memcmp(d, kSig, 8) != 0) return Fail(why, "not a PNG");
    if (Be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) return Fail(why, "PNG without IHDR");
    h.kind = Kind::Png;
    h.width = Be32(d + 16);
    h.height = Be32(d + 20);
    std::size_t pos = 8;
    bool idat = false;
    // pos never passes n, so the unsigned subtraction cannot wrap. The 12 bytes are a chunk's
    // length, type and CRC: IHDR with length 13 moves pos from 8 to 33.
    while (n - pos >= 12) {
        std::uint32_t len = Be32(d + pos);
        if (len > 0x7FFFFFFFu) return Fail(why, "bad PNG chunk length");
        // Compared by subtraction, so a huge length cannot overflow a sum. A chunk reaching past
        // the buffer ends the walk as truncated.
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

// C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding
// conditioning).
bool IsSof(std::uint8_t m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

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
        // The length counts its own two bytes, hence the minimum of 2, and adding it to pos lands
        // on the next marker.
        std::size_t len = Be16(d + pos);
        if (len < 2 || len > n - pos) return Fail(why, "truncated JPEG");
        if (IsSof(m) && !frame) {
            // Length 2, precision 1, height 2, width 2 and component count 1 make 8 bytes; height
            // therefore sits at offset 3 and width at 5.
            if (len < 8) return Fail(why, "bad JPEG frame header");
            h.height = Be16(d + pos + 3);
            h.width = Be16(d + pos + 5);
            frame = true;
        }
        pos += len;
        if (m == 0xDA) break;  // start of scan: entropy-coded data follows
    }
    if (!frame) return Fail(why, "JPEG without frame header");
    // In entropy-coded data a literal FF is followed by 00, so FF D9 there is a real marker. Bytes
    // after it are ignored.
    for (std::size_t i = pos; i + 1 < n; ++i)
        if (d[i] == 0xFF && d[i + 1] == 0xD9) return true;
    return Fail(why, "truncated JPEG");
}

void InitOnce() {
    // Decodes may start on several threads at once; the flag lets one initialise while the others
    // wait.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// Rows [y0, y0 + n) of `s` as straight RGBA8, through a small band surface that shares the
// decoder's pixels, so no second full-size copy is ever made (palettes and colour keys kept).
bool BandToRgba(SDL_Surface* s, int y0, int n, std::vector<std::uint8_t>& out) {
    // Rows are stepped by pitch, not width, because a surface may pad its rows.
    auto* pixels =
        static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(s->pitch) * std::size_t(y0);
    // The band borrows these pixels, so freeing it leaves the decoder's surface intact, and `s`
    // must outlive it.
    SDL_Surface* band = SDL_CreateRGBSurfaceWithFormatFrom(pixels, s->w, n, s->format->BitsPerPixel, s->pitch,
                                                           s->format->format);
    if (!band) return false;
    if (s->format->palette) SDL_SetSurfacePalette(band, s->format->palette);
    // Asking for a colour key that is not there would set SDL's error text, which a thread
    // of our own never frees.
    Uint32 key = 0;
    if (SDL_HasColorKey(s) && SDL_GetColorKey(s, &key) == 0) SDL_SetColorKey(band, SDL_TRUE, key);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(band, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(band);
    if (!rgba) return false;
    const std::size_t row = std::size_t(s->w) * 4;
    // Sized to exactly n rows, so callers can rely on out.size() even for a short last band. The
    // row-by-row copy below drops any padding.
    out.resize(row * std::size_t(n));
    SDL_LockSurface(rgba);
    for (int y = 0; y < n; ++y)
        std::memcpy(
            out.data() + row * std::size_t(y),
            static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(rgba->pitch) * std::size_t(y), row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// Area average of source pixels into a smaller picture, weighted by alpha so that clear
// pixels lend no colour to the edges.
class Reducer {
public:
    // Expects w and h no larger than the source, so that each output column gets at least one
    // source column. With srcW 5 and w 2, columns 0 to 2 go to 0 and columns 3 and 4 to 1. `out`
    // is held by reference and must outlive the reducer.
    Reducer(int srcW, int srcH, int w, int h, Image& out)
        : srcH_(srcH), w_(w), h_(h), out_(out), sums_(std::size_t(w) * 5) {
        out_.width = w;
        out_.height = h;
        out_.rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
        column_.resize(std::size_t(srcW));
        for (int x = 0; x < srcW; ++x) column_[std::size_t(x)] = int(std::int64_t(x) * w / srcW);
    }
    // Rows must arrive top to bottom: a new output row flushes the previous sums, and returning to
    // an earlier one would overwrite it.
    void Row(int y, const std::uint8_t* rgba) {
        int dy = int(std::int64_t(y) * h_ / srcH_);
        if (dy != row_) Flush();
        row_ = dy;
        for (std::size_t x = 0; x < column_.size(); ++x, rgba += 4) {
            std::uint64_t* s = &sums_[std::size_t(column_[x]) * 5];
            std::uint64_t a = rgba[3];
            s[0] += a * rgba[0];
            s[1] += a * rgba[1];
            s[2] += a * rgba[2];
            s[3] += a;
            s[4] += 1;
        }
    }
    // Writes the pending output row and clears the sums. It must also be called after the last
    // source row, which no later row would push out; with nothing pending it does nothing.
    void Flush() {
        if (row_ < 0) return;
        std::uint8_t* d = out_.rgba.data() + std::size_t(row_) * std::size_t(w_) * 4;
        for (int x = 0; x < w_; ++x, d += 4) {
            std::uint64_t* s = &sums_[std::size_t(x) * 5];
            // Colour is divided by total alpha, alpha by pixel count, both rounded. Opaque red
            // with clear white gives red 65152 / 255 = 255, green 0 and alpha 256 / 2 = 128. Where
            // all is clear, colour stays 0.
            if (s[3] > 0)
                for (int c = 0; c < 3; ++c) d[c] = std::uint8_t((s[c] + s[3] / 2) / s[3]);
            d[3] = s[4] ? std::uint8_t((s[3] + s[4] / 2) / s[4]) : 0;
            std::fill(s, s + 5, 0);
        }
        row_ = -1;
    }

private:
    int srcH_, w_, h_;
    Image& out_;
    std::vector<std::uint64_t> sums_;  // per output column: r*a, g*a, b*a, a, count
    std::vector<int> column_;          // output column of each source column
    // Output row now being summed, or -1 when none is pending.
    int row_ = -1;
};

}  // namespace

bool DecodeImage(const std::uint8_t* data, std::size_t size, Image& out, std::string* why, int maxW, int maxH,
                 int fitW, int fitH) {
    out = Image{};
    if (!data || size == 0) return Fail(why, "empty");
    Header h;
    // The first byte alone picks the format; whatever is not taken for a PNG must pass as a JPEG.
    bool png = size >= 8 && data[0] == 0x89;
    if (!(png ? ReadPngHeader(data, size, h, why) : ReadJpegHeader(data, size, h, why))) return false;
    if (h.width == 0 || h.height == 0) return Fail(why, "zero size");
    if (h.width > static_cast<std::uint32_t>(maxW) || h.height > static_cast<std::uint32_t>(maxH))
        return Fail(why, std::to_string(h.width) + "x" + std::to_string(h.height) + " over " +
                             std::to_string(maxW) + "x" + std::to_string(maxH));
    // SDL takes the length as an int, so this must precede the cast below.
    if (size > static_cast<std::size_t>(INT32_MAX)) return Fail(why, "too big");

    InitOnce();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return Fail(why, SDL_GetError());
    SDL_Surface* loaded = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // The loaders do not close the stream, so it is closed here, before the result is tested, on
    // success and failure alike.
    SDL_RWclose(rw);
    if (!loaded) return Fail(why, std::string("decoder: ") + SDL_GetError());
    const int w = loaded->w, hh = loaded->h;
    // The size limits were checked on the header's numbers; this makes them hold for the decoded
    // surface too.
    if (w != static_cast<int>(h.width) || hh != static_cast<int>(h.height)) {
        SDL_FreeSurface(loaded);
        return Fail(why, "decoded size differs from header");
    }
    // The size it is drawn at: never larger than the picture, the same shape.
    int outW = w, outH = hh;
    if (fitW > 0 && fitH > 0 && (w > fitW || hh > fitH)) {
        // The tighter side decides: 2000x1000 into 500x500 gives min(0.25, 0.5), so 500x250. The
        // lower clamp keeps a very thin picture at least one pixel thick.
        double scale = std::min(double(fitW) / w, double(fitH) / hh);
        outW = std::clamp(int(std::lround(w * scale)), 1, std::min(w, fitW));
        outH = std::clamp(int(std::lround(hh * scale)), 1, std::min(hh, fitH));
    }
    // At 2048 pixels wide a band takes 256 KiB.
    constexpr int kBand = 32;
    std::vector<std::uint8_t> band;
    bool ok = true;
    SDL_LockSurface(loaded);
    if (outW == w && outH == hh) {
        out.width = w;
        out.height = hh;
        out.rgba.resize(std::size_t(w) * std::size_t(hh) * 4);
        // The last band may be shorter: 100 rows go as 32, 32, 32 and 4.
        for (int y = 0; ok && y < hh; y += kBand) {
            int n = std::min(kBand, hh - y);
            ok = BandToRgba(loaded, y, n, band);
            if (ok)
                std::memcpy(out.rgba.data() + std::size_t(w) * 4 * std::size_t(y), band.data(), band.size());
        }
    } else {
        Reducer reduce(w, hh, outW, outH, out);
        for (int y = 0; ok && y < hh; y += kBand) {
            int n = std::min(kBand, hh - y);
            ok = BandToRgba(loaded, y, n, band);
            for (int i = 0; ok && i < n; ++i)
                reduce.Row(y + i, band.data() + std::size_t(w) * 4 * std::size_t(i));
        }
        reduce.Flush();
    }
    SDL_UnlockSurface(loaded);
    SDL_FreeSurface(loaded);
    if (!ok) {
        // Bands before the failing one have already been written, so the partial picture is
        // dropped.
        out = Image{};
        return Fail(why, std::string("convert: ") + SDL_GetError());
    }
    return true;
}

}  // namespace sw

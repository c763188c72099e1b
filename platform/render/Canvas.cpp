#include "platform/render/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/CanvasReference.h"
#include "platform/render/Simd.h"

namespace sw {

namespace {

// src over an opaque dst; src premultiplied.
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    std::uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    std::uint32_t ia = 255 - a;
    std::uint32_t rb = (d & 0xFF00FFu) * ia + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t ag = ((d >> 8) & 0xFF00FFu) * ia + 0x800080u;
    ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
    return s + (rb | ag);
}

inline std::uint32_t ApplyTint(std::uint32_t p, const Tint& t) {
    std::uint32_t a = ((p >> 24) * std::uint32_t(t.a)) >> 8;
    std::uint32_t r = (((p >> 16) & 255u) * std::uint32_t(t.r)) >> 8;
    std::uint32_t g = (((p >> 8) & 255u) * std::uint32_t(t.g)) >> 8;
    std::uint32_t b = ((p & 255u) * std::uint32_t(t.b)) >> 8;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Two channels at a time; f in 0..256.
inline std::uint32_t Mix(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
    std::uint32_t nf = 256 - f;
    std::uint32_t rb = (((p & 0xFF00FFu) * nf + (q & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
    std::uint32_t ag = (((p >> 8) & 0xFF00FFu) * nf + ((q >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// Bilinear blend of a 2 x 2 neighbourhood (rows r0 and r1); fx, fy in 0..255. Down the columns
// first, then across, on every CPU, so all of them give the same pixels.
template <bool kSimd>
inline std::uint32_t Bilinear(const std::uint32_t* r0, const std::uint32_t* r1, std::uint32_t fx,
                              std::uint32_t fy) {
#if SW_SIMD
    if constexpr (kSimd) {
        const __m128i zero = _mm_setzero_si128();
        __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)), zero);
        __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1)), zero);
        __m128i wy = _mm_set1_epi16(short(fy)), wy0 = _mm_set1_epi16(short(256 - fy));
        // Both products fit 16 unsigned bits: 255 * 256 at most.
        __m128i col =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, wy0), _mm_mullo_epi16(bottom, wy)), 8);
        __m128i wx = _mm_set_epi16(short(fx), short(fx), short(fx), short(fx), short(256 - fx),
                                   short(256 - fx), short(256 - fx), short(256 - fx));
        __m128i m = _mm_mullo_epi16(col, wx);
        m = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
        return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(m, zero)));
    }
#endif
    return Mix(Mix(r0[0], r1[0], fy), Mix(r0[1], r1[1], fy), fx);
}

#if SW_SIMD
// d * (255 - alpha of s) / 255, rounded, for four opaque-destination pixels: what Over adds s to.
inline __m128i Faded(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c128 = _mm_set1_epi16(128);
    __m128i ia = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
    ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
    __m128i ialo = _mm_unpacklo_epi32(ia, ia), iahi = _mm_unpackhi_epi32(ia, ia);
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ialo), c128);
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), iahi), c128);
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    return _mm_packus_epi16(lo, hi);
}

inline bool AllEqual(__m128i a, __m128i b) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF;
}

// Over for four pixels at d, bit for bit as Over gives each (a pixel with alpha 0 leaves d).
inline void OverFour(std::uint32_t* d, __m128i s) {
    const __m128i alpha = _mm_srli_epi32(s, 24);
    if (AllEqual(alpha, _mm_set1_epi32(255))) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s);
        return;
    }
    const __m128i empty = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
    if (_mm_movemask_epi8(empty) == 0xFFFF) return;
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i r = _mm_add_epi32(Faded(dv, s), s);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     _mm_or_si128(_mm_and_si128(empty, dv), _mm_andnot_si128(empty, r)));
}

// ApplyTint for four pixels.
inline __m128i TintFour(__m128i p, __m128i tint16) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), tint16), 8);
    __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), tint16), 8);
    return _mm_packus_epi16(lo, hi);
}

inline __m128i TintLanes(const Tint& t) {
    return _mm_set_epi16(short(t.a), short(t.r), short(t.g), short(t.b), short(t.a), short(t.r), short(t.g),
                         short(t.b));
}
#endif

template <bool kSimd>
void BlendRow(std::uint32_t* d, const std::uint32_t* s, int n) {
    int i = 0;
#if SW_SIMD
    if constexpr (kSimd) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi32(255);
        for (; i + 4 <= n; i += 4) {
            __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            __m128i alpha = _mm_srli_epi32(sv, 24);
            if (AllEqual(alpha, zero)) continue;
            if (AllEqual(alpha, full)) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
                continue;
            }
            __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_add_epi8(Faded(dv, sv), sv));
        }
    }
#endif
    for (; i < n; ++i) d[i] = Over(s[i], d[i]);
}

// BlendRow sixteen texels at a time where they are all clear (skipped) or all opaque (copied):
// most of a sprite's rows, and all of a background's.
void BlendRuns(std::uint32_t* d, const std::uint32_t* s, int n) {
    int i = 0;
#if SW_SIMD
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 16 <= n; i += 16) {
        const auto* sv = reinterpret_cast<const __m128i*>(s + i);
        __m128i s0 = _mm_loadu_si128(sv), s1 = _mm_loadu_si128(sv + 1);
        __m128i s2 = _mm_loadu_si128(sv + 2), s3 = _mm_loadu_si128(sv + 3);
        __m128i all = _mm_and_si128(_mm_and_si128(s0, s1), _mm_and_si128(s2, s3));
        if (AllEqual(_mm_and_si128(all, alpha), alpha)) {
            auto* dv = reinterpret_cast<__m128i*>(d + i);
            _mm_storeu_si128(dv, s0);
            _mm_storeu_si128(dv + 1, s1);
            _mm_storeu_si128(dv + 2, s2);
            _mm_storeu_si128(dv + 3, s3);
            continue;
        }
        __m128i any = _mm_or_si128(_mm_or_si128(s0, s1), _mm_or_si128(s2, s3));
        if (AllEqual(_mm_and_si128(any, alpha), _mm_setzero_si128())) continue;
        BlendRow<true>(d + i, s + i, 16);
    }
#endif
    BlendRow<true>(d + i, s + i, n - i);
}

template <bool kSimd>
void TintRow(std::uint32_t* d, const std::uint32_t* s, int n, const Tint& tint) {
    int i = 0;
#if SW_SIMD
    if constexpr (kSimd) {
        const __m128i t16 = TintLanes(tint);
        for (; i + 4 <= n; i += 4) {
            __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            if (AllEqual(_mm_srli_epi32(sv, 24), _mm_setzero_si128())) continue;
            OverFour(d + i, TintFour(sv, t16));
        }
    }
#endif
    for (; i < n; ++i)
        if (s[i] >> 24) d[i] = Over(ApplyTint(s[i], tint), d[i]);
}

bool Integral(float a) {
    return std::fabs(a - std::round(a)) < 1e-3f;
}

}  // namespace

Tint Tint::FromColor(float r, float g, float b, float a) {
    auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    float al = c(a);
    return {int(c(r) * al * 256 + 0.5f), int(c(g) * al * 256 + 0.5f), int(c(b) * al * 256 + 0.5f),
            int(al * 256 + 0.5f)};
}

void Canvas::Resize(int w, int h) {
    if (w != target_.width || h != target_.height) target_.Resize(w, h, 0xFF000000u);
    clip_ = {0, 0, w, h};
}

void Canvas::Clear(std::uint32_t argb) {
    std::fill(target_.pixels.begin(), target_.pixels.end(), argb | 0xFF000000u);
}

void Canvas::SetClip(PixelRect r) {
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(target_.width, r.x + r.w), y1 = std::min(target_.height, r.y + r.h);
    clip_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Canvas::SetDamage(const PixelRect* rects, int n) {
    damageCount_ = 0;
    for (int i = 0; i < n && damageCount_ < kMaxDamage; ++i)
        if (rects[i].w > 0 && rects[i].h > 0) damage_[damageCount_++] = rects[i];
    if (damageCount_ == 0) damage_[damageCount_++] = {0, 0, 0, 0};  // nothing to draw into
}

namespace {
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

bool Canvas::Touches(PixelRect r) const {
    if (damageCount_ == 0) return true;
    for (int i = 0; i < damageCount_; ++i) {
        PixelRect x = Intersect(r, damage_[i]);
        if (x.w > 0 && x.h > 0) return true;
    }
    return false;
}

void Canvas::FillRect(PixelRect r, std::uint32_t c) {
    if (damageCount_ == 0) return FillClipped(r, c);
    PixelRect whole = clip_;
    for (int i = 0; i < damageCount_; ++i) {
        clip_ = Intersect(whole, damage_[i]);
        if (clip_.w > 0 && clip_.h > 0) FillClipped(r, c);
    }
    clip_ = whole;
}

void Canvas::Blit(const Raster& img, PixelRect src, int dx, int dy, Tint tint) {
    if (damageCount_ == 0) return BlitClipped(img, src, dx, dy, tint);
    PixelRect whole = clip_;
    for (int i = 0; i < damageCount_; ++i) {
        clip_ = Intersect(whole, damage_[i]);
        if (clip_.w > 0 && clip_.h > 0) BlitClipped(img, src, dx, dy, tint);
    }
    clip_ = whole;
}

void Canvas::FillClipped(PixelRect r, std::uint32_t c) {
    int x0 = std::max(clip_.x, r.x), y0 = std::max(clip_.y, r.y);
    int x1 = std::min(clip_.x + clip_.w, r.x + r.w), y1 = std::min(clip_.y + clip_.h, r.y + r.h);
    if (x1 <= x0) return;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* d = target_.row(y);
        if ((c >> 24) == 255)
            std::fill(d + x0, d + x1, c);
        else
            for (int x = x0; x < x1; ++x) d[x] = Over(c, d[x]);
    }
}

void Canvas::BlitClipped(const Raster& img, PixelRect src, int dx, int dy, Tint tint) {
    // Clip the source to the picture, then the destination to the clip rectangle.
    if (src.x < 0) {
        dx -= src.x;
        src.w += src.x;
        src.x = 0;
    }
    if (src.y < 0) {
        dy -= src.y;
        src.h += src.y;
        src.y = 0;
    }
    src.w = std::min(src.w, img.width - src.x);
    src.h = std::min(src.h, img.height - src.y);
    int x0 = std::max(dx, clip_.x), y0 = std::max(dy, clip_.y);
    int x1 = std::min(dx + src.w, clip_.x + clip_.w), y1 = std::min(dy + src.h, clip_.y + clip_.h);
    if (x1 <= x0 || y1 <= y0 || tint.a <= 0) return;
    int n = x1 - x0;
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* s = img.row(src.y + (y - dy)) + src.x + (x0 - dx);
        std::uint32_t* d = target_.row(y) + x0;
        if (tint.identity()) {
            switch (routines_) {
                case CanvasRoutines::Vector:
                    BlendRuns(d, s, n);
                    break;
                case CanvasRoutines::PerPixel:
                    BlendRow<true>(d, s, n);
                    break;
                case CanvasRoutines::Plain:
                    BlendRow<false>(d, s, n);
                    break;
            }
        } else if (routines_ == CanvasRoutines::Vector) {
            TintRow<true>(d, s, n, tint);
        } else {
            TintRow<false>(d, s, n, tint);
        }
    }
}

// Within half a pixel of one texel per pixel over the whole picture: drawn texel for texel,
// centred where it belongs (crisp, and by far the cheapest).
bool Canvas::TexelForTexel(const SourceRect& src, const Affine2& m) {
    float sw = src.x1 - src.x0, sh = src.y1 - src.y0;
    return std::fabs(m.ux - 1) * sw <= 0.5f && std::fabs(m.uy) * sw <= 0.5f && std::fabs(m.vx) * sh <= 0.5f &&
           std::fabs(m.vy - 1) * sh <= 0.5f && Integral(src.x0) && Integral(src.y0) && Integral(src.x1) &&
           Integral(src.y1);
}

void Canvas::DrawImage(const Raster& img, const SourceRect& src, const Affine2& m, Tint tint,
                       bool softEdges) {
    if (!img.valid() || tint.a <= 0) return;
    if (TexelForTexel(src, m)) {
        int sx = int(std::lround(src.x0)), sy = int(std::lround(src.y0));
        PixelRect r{sx, sy, int(std::lround(src.x1)) - sx, int(std::lround(src.y1)) - sy};
        float cu = (src.x0 + src.x1) * 0.5f, cv = (src.y0 + src.y1) * 0.5f;
        float cx = m.ox + cu * m.ux + cv * m.vx, cy = m.oy + cu * m.uy + cv * m.vy;
        Blit(img, r, int(std::lround(cx - float(r.w) * 0.5f)), int(std::lround(cy - float(r.h) * 0.5f)),
             tint);
        return;
    }
    DrawTransformed(img, src, m, tint, softEdges);
}

namespace {

#if SW_SIMD
constexpr bool kSimdHelpers = true;
#else
constexpr bool kSimdHelpers = false;
#endif

// The texels a turned or scaled picture is sampled from.
struct Span {
    const Raster& img;
    int tx0, tx1, ty0, ty1;
    bool softEdges;
    Tint tint;
    // Whether the 2 x 2 neighbourhood at (i, j) lies inside [tx0, tx1) x [ty0, ty1).
    bool Inside(int i, int j) const {
        return std::uint32_t(i - tx0) < std::uint32_t(tx1 - tx0 - 1) &&
               std::uint32_t(j - ty0) < std::uint32_t(ty1 - ty0 - 1);
    }
};

// Pixels x..xb of a row, one at a time; U and V are the first one's texel position (16.16,
// relative to texel centres), stepping by dU and dV.
template <bool kSimd>
void SamplePixels(const Span& s, std::uint32_t* dst, int x, int xb, std::int32_t U, std::int32_t V,
                  std::int32_t dU, std::int32_t dV) {
    const Raster& img = s.img;
    const bool plain = s.tint.identity();
    auto fetch = [&](int i, int j) -> std::uint32_t {
        if (s.softEdges) {
            if (i < s.tx0 || i >= s.tx1 || j < s.ty0 || j >= s.ty1) return 0;
        } else {
            i = std::clamp(i, s.tx0, s.tx1 - 1);
            j = std::clamp(j, s.ty0, s.ty1 - 1);
        }
        return img.row(j)[i];
    };
    for (; x <= xb; ++x, U += dU, V += dV) {
        int i = U >> 16, j = V >> 16;
        std::uint32_t fx = (std::uint32_t(U) >> 8) & 255u, fy = (std::uint32_t(V) >> 8) & 255u;
        std::uint32_t p;
        if (s.Inside(i, j)) {
            const std::uint32_t* r0 = img.row(j) + i;
            const std::uint32_t* r1 = r0 + img.width;
            std::uint32_t p00 = r0[0], p01 = r0[1], p10 = r1[0], p11 = r1[1];
            // Flat art: most 2 x 2 neighbourhoods are empty or one colour.
            if ((p00 | p01 | p10 | p11) == 0) continue;
            if (p00 == p01 && p00 == p10 && p00 == p11)
                p = p00;
            else
                p = Bilinear<kSimd>(r0, r1, fx, fy);
        } else {
            p = Mix(Mix(fetch(i, j), fetch(i + 1, j), fx), Mix(fetch(i, j + 1), fetch(i + 1, j + 1), fx), fy);
        }
        if (!(p >> 24)) continue;
        if (!plain) p = ApplyTint(p, s.tint);
        dst[x] = Over(p, dst[x]);
    }
}

#if SW_SIMD
// a + floor((b - a) * f / 256) = floor((a * (256 - f) + b * f) / 256) in 16-bit lanes; f128 = f * 128.
inline __m128i Lerp(__m128i a, __m128i b, __m128i f128) {
    const __m128i diff = _mm_sub_epi16(b, a);
    return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_add_epi16(diff, diff), f128));
}

// Four pixels whose neighbourhoods all lie inside the picture, as SamplePixels gives them. U and
// V hold their texel positions; texelStep is (width << 16) | 1, to turn (column, row) into an index.
inline void SampleFour(const Span& s, const std::uint32_t* base, std::size_t w, std::uint32_t* dst, __m128i U,
                       __m128i V, __m128i texelStep, __m128i tint16) {
    // Inside the picture both are at least 0 and below 32768.
    const __m128i colRow =
        _mm_or_si128(_mm_srli_epi32(U, 16), _mm_and_si128(V, _mm_set1_epi32(int(0xFFFF0000u))));
    const __m128i index = _mm_madd_epi16(colRow, texelStep);
    const std::uint32_t* r[4] = {base + _mm_cvtsi128_si32(index),
                                 base + _mm_cvtsi128_si32(_mm_srli_si128(index, 4)),
                                 base + _mm_cvtsi128_si32(_mm_srli_si128(index, 8)),
                                 base + _mm_cvtsi128_si32(_mm_srli_si128(index, 12))};
    auto pair = [](const std::uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    // Each pixel's [left, right] texels of the top row, two pixels to a register; the same below.
    const __m128i t01 = _mm_unpacklo_epi64(pair(r[0]), pair(r[1])),
                  t23 = _mm_unpacklo_epi64(pair(r[2]), pair(r[3]));
    const __m128i b01 = _mm_unpacklo_epi64(pair(r[0] + w), pair(r[1] + w));
    const __m128i b23 = _mm_unpacklo_epi64(pair(r[2] + w), pair(r[3] + w));
    const __m128i zero = _mm_setzero_si128();
    if (AllEqual(_mm_or_si128(_mm_or_si128(t01, t23), _mm_or_si128(b01, b23)), zero)) return;
    // The four pixels' top-left texels, top-right, bottom-left and bottom-right.
    auto evens = [](__m128i a, __m128i b) {
        return _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
    };
    auto odds = [](__m128i a, __m128i b) {
        return _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
    };
    const __m128i tl = evens(t01, t23), tr = odds(t01, t23), bl = evens(b01, b23), br = odds(b01, b23);
    const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(tl, tr),
                                       _mm_and_si128(_mm_cmpeq_epi32(t01, b01), _mm_cmpeq_epi32(t23, b23)));
    __m128i p;
    if (_mm_movemask_epi8(same) == 0xFFFF) {
        p = tl;  // one colour under each
    } else {
        const __m128i byte = _mm_set1_epi32(255);
        const __m128i fx = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(U, 8), byte), 7);
        const __m128i fy = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(V, 8), byte), 7);
        // Weights as 16-bit lanes: [f0 x 4, f1 x 4] and [f2 x 4, f3 x 4], as the pixels unpack.
        const __m128i fx16 = _mm_packs_epi32(fx, fx), fy16 = _mm_packs_epi32(fy, fy);
        const __m128i fxx = _mm_unpacklo_epi16(fx16, fx16), fyy = _mm_unpacklo_epi16(fy16, fy16);
        const __m128i wx01 = _mm_unpacklo_epi32(fxx, fxx), wx23 = _mm_unpackhi_epi32(fxx, fxx);
        const __m128i wy01 = _mm_unpacklo_epi32(fyy, fyy), wy23 = _mm_unpackhi_epi32(fyy, fyy);
        // Down the left and right columns, then across.
        const __m128i l01 = Lerp(_mm_unpacklo_epi8(tl, zero), _mm_unpacklo_epi8(bl, zero), wy01);
        const __m128i l23 = Lerp(_mm_unpackhi_epi8(tl, zero), _mm_unpackhi_epi8(bl, zero), wy23);
        const __m128i r01 = Lerp(_mm_unpacklo_epi8(tr, zero), _mm_unpacklo_epi8(br, zero), wy01);
        const __m128i r23 = Lerp(_mm_unpackhi_epi8(tr, zero), _mm_unpackhi_epi8(br, zero), wy23);
        p = _mm_packus_epi16(Lerp(l01, r01, wx01), Lerp(l23, r23, wx23));
    }
    if (!s.tint.identity()) p = TintFour(p, tint16);
    OverFour(dst, p);
}
#endif

// Pixels x..xb of a row, four at a time where their neighbourhoods lie inside the picture; the
// picture's edges one at a time.
void SampleSpan(const Span& s, std::uint32_t* dst, int x, int xb, std::int32_t U, std::int32_t V,
                std::int32_t dU, std::int32_t dV) {
#if SW_SIMD
    // Texel columns and rows go through 16-bit lanes.
    if (s.img.width < 32768 && s.img.height < 32768) {
        const __m128i tint16 = TintLanes(s.tint);
        const std::uint32_t* base = s.img.pixels.data();
        const std::size_t w = std::size_t(s.img.width);
        const __m128i texelStep = _mm_set1_epi32(int((std::uint32_t(s.img.width) << 16) | 1u));
        // Positions wrap as the one-at-a-time loop's do.
        auto times = [](std::int32_t d, int n) { return std::int32_t(std::uint32_t(d) * std::uint32_t(n)); };
        // Texel positions move steadily along the row, so the pixels whose neighbourhoods lie
        // inside the picture are one run: the edge before it one at a time, the run four at a time.
        const int edge = x;
        const std::int32_t edgeU = U, edgeV = V;
        for (; x <= xb && !s.Inside(U >> 16, V >> 16); ++x, U += dU, V += dV) {
        }
        SamplePixels<true>(s, dst, edge, x - 1, edgeU, edgeV, dU, dV);
        if (x > xb) return;
        // How many more steps from p stay within texels lo..hi (16.16).
        auto stay = [](std::int32_t p, std::int32_t d, int lo, int hi) -> std::int64_t {
            if (d > 0) return ((std::int64_t(hi + 1) << 16) - 1 - p) / d;
            if (d < 0) return (std::int64_t(p) - (std::int64_t(lo) << 16)) / -std::int64_t(d);
            return std::int64_t(1) << 40;
        };
        const std::int64_t run = 1 + std::min(stay(U, dU, s.tx0, s.tx1 - 2), stay(V, dV, s.ty0, s.ty1 - 2));
        const int blocks = int(std::min<std::int64_t>(run, xb - x + 1) / 4);
        __m128i u = _mm_add_epi32(_mm_set1_epi32(U), _mm_set_epi32(times(dU, 3), times(dU, 2), dU, 0));
        __m128i v = _mm_add_epi32(_mm_set1_epi32(V), _mm_set_epi32(times(dV, 3), times(dV, 2), dV, 0));
        const __m128i u4 = _mm_set1_epi32(times(dU, 4)), v4 = _mm_set1_epi32(times(dV, 4));
        for (int k = 0; k < blocks; ++k, x += 4, u = _mm_add_epi32(u, u4), v = _mm_add_epi32(v, v4))
            SampleFour(s, base, w, dst + x, u, v, texelStep, tint16);
        U = std::int32_t(std::uint32_t(U) + std::uint32_t(times(dU, 4 * blocks)));
        V = std::int32_t(std::uint32_t(V) + std::uint32_t(times(dV, 4 * blocks)));
        SamplePixels<true>(s, dst, x, xb, U, V, dU, dV);
        return;
    }
#endif
    SamplePixels<kSimdHelpers>(s, dst, x, xb, U, V, dU, dV);
}

}  // namespace

void Canvas::DrawTransformed(const Raster& img, const SourceRect& src, const Affine2& m, Tint tint,
                             bool softEdges) {
    float det = m.ux * m.vy - m.vx * m.uy;
    if (std::fabs(det) < 1e-9f) return;
    // Inverse map: (u, v) = A * (x - ox, y - oy).
    float a = m.vy / det, b = -m.vx / det, c = -m.uy / det, d = m.ux / det;
    float pad = softEdges ? 0.5f : 0.0f;
    float umin = std::max(0.0f, src.x0) - pad, umax = std::min(float(img.width), src.x1) + pad;
    float vmin = std::max(0.0f, src.y0) - pad, vmax = std::min(float(img.height), src.y1) + pad;
    if (umax <= umin || vmax <= vmin) return;
    int tx0 = std::max(0, int(std::floor(src.x0))), tx1 = std::min(img.width, int(std::ceil(src.x1)));
    int ty0 = std::max(0, int(std::floor(src.y0))), ty1 = std::min(img.height, int(std::ceil(src.y1)));
    if (tx1 <= tx0 || ty1 <= ty0) return;

    // Destination bounding box of the source rectangle.
    float xs[4], ys[4];
    float cu[4] = {umin, umax, umax, umin}, cv[4] = {vmin, vmin, vmax, vmax};
    for (int i = 0; i < 4; ++i) {
        xs[i] = m.ox + cu[i] * m.ux + cv[i] * m.vx;
        ys[i] = m.oy + cu[i] * m.uy + cv[i] * m.vy;
    }
    int by0 = std::max(clip_.y, int(std::floor(*std::min_element(ys, ys + 4))));
    int by1 = std::min(clip_.y + clip_.h, int(std::ceil(*std::max_element(ys, ys + 4))));
    int bx0 = std::max(clip_.x, int(std::floor(*std::min_element(xs, xs + 4))));
    int bx1 = std::min(clip_.x + clip_.w, int(std::ceil(*std::max_element(xs, xs + 4))));
    const Span span{img, tx0, tx1, ty0, ty1, softEdges, tint};

    // Rows and spans are worked out against the clip alone, then cut to each damaged part, so
    // a part gets exactly the pixels a whole redraw would give it.
    const PixelRect everywhere{bx0, by0, bx1 - bx0, by1 - by0};
    const int parts = damageCount_ ? damageCount_ : 1;
    for (int k = 0; k < parts; ++k) {
        const PixelRect part = damageCount_ ? Intersect(everywhere, damage_[k]) : everywhere;
        if (part.w <= 0 || part.h <= 0) continue;
        for (int y = part.y; y < part.y + part.h; ++y) {
            float py = float(y) + 0.5f - m.oy;
            // u(x) = u0 + a * (x + 0.5), v(x) = v0 + c * (x + 0.5)
            float u0 = -a * m.ox + b * py, v0 = -c * m.ox + d * py;
            float lo = float(bx0) + 0.5f, hi = float(bx1) - 0.5f;
            auto limit = [&](float base, float step, float mn, float mx) {
                if (std::fabs(step) < 1e-12f) {
                    if (base <= mn || base >= mx) hi = lo - 1;
                    return;
                }
                float t0 = (mn - base) / step, t1 = (mx - base) / step;
                if (t0 > t1) std::swap(t0, t1);
                lo = std::max(lo, t0);
                hi = std::min(hi, t1);
            };
            limit(u0, a, umin, umax);
            limit(v0, c, vmin, vmax);
            int xa = std::max(bx0, int(std::ceil(lo - 0.5f)));
            int xb = std::min(bx1 - 1, int(std::floor(hi - 0.5f)));
            if (xb < xa) continue;
            std::uint32_t* dst = target_.row(y);
            // Fixed point 16.16, relative to texel centres.
            float us = u0 + a * (float(xa) + 0.5f) - 0.5f, vs = v0 + c * (float(xa) + 0.5f) - 0.5f;
            auto fix = [](float v) { return std::int32_t(std::floor(v * 65536.0f + 0.5f)); };
            std::int32_t U = fix(us), V = fix(vs), dU = fix(a), dV = fix(c);
            if (int skip = part.x - xa; skip > 0) xa = part.x, U += skip * dU, V += skip * dV;
            xb = std::min(xb, part.x + part.w - 1);
            switch (routines_) {
                case CanvasRoutines::Vector:
                    SampleSpan(span, dst, xa, xb, U, V, dU, dV);
                    break;
                case CanvasRoutines::PerPixel:
                    SamplePixels<true>(span, dst, xa, xb, U, V, dU, dV);
                    break;
                case CanvasRoutines::Plain:
                    SamplePixels<false>(span, dst, xa, xb, U, V, dU, dV);
                    break;
            }
        }
    }
}

}  // namespace sw

#include "platform/render/MeshPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/Math.h"
#include "platform/render/Simd.h"

namespace sw {

float OutwardNormals(const Mesh& mesh) {
    std::size_t n = mesh.vertices.size();
    if (n == 0 || mesh.normals.size() != n) return 1.0f;
    Vec3 centre;
    for (auto& v : mesh.vertices) centre += v;
    centre = centre / float(n);
    float sign = 0;
    for (std::size_t i = 0; i < n; i += std::max<std::size_t>(1, n / 64))
        sign += Dot(mesh.normals[i], mesh.vertices[i] - centre);
    return sign < 0 ? -1.0f : 1.0f;
}

namespace {

constexpr int kSuper = 2;  // samples per pixel along each axis
constexpr std::uint32_t kInk = 0xFF2B2440u;
constexpr int kBand = 64;  // sample rows painted and filtered together

// The sample rows a face with corners at these heights may touch, of the layer's `rows`.
inline void SampleRows(float ay, float by, float cy, int rows, int& y0, int& y1) {
    y0 = std::max(0, int(std::floor(std::min({ay, by, cy}))));
    y1 = std::min(rows - 1, int(std::ceil(std::max({ay, by, cy}))));
}

}  // namespace

Color LitVertexColor(Vec3 n, Color base, float gloss) {
    const Vec3 light = Vec3{-0.45f, 0.65f, -0.62f}.normalized();
    const Vec3 half = (light + Vec3{0, 0, -1}).normalized();
    float diffuse = std::max(0.0f, Dot(n, light));
    float facing = std::clamp(-n.z, 0.0f, 1.0f);
    float rim = (1.0f - facing) * (1.0f - facing);
    float shade = 0.62f + 0.48f * diffuse - 0.28f * rim;
    float spec =
        gloss > 0 ? sw::Pow(std::max(0.0f, Dot(n, half)), 10.0f + 70.0f * gloss) * gloss * 1.1f : 0.0f;
    auto ch = [&](float c) { return std::clamp(c * shade + spec, 0.0f, 1.0f); };
    return {ch(base.r), ch(base.g), ch(base.b), base.a};
}

namespace {

// Whether every sample of the box already holds a colour (nothing painted is 0).
bool AllPainted(const Raster& layer, int x0, int x1, int y0, int y1, bool vector) {
    if (y1 < y0 || x1 < x0) return true;
    // A triangle of the rim mostly sticks out past a corner of its box: look there first.
    if (!layer.row(y0)[x0] || !layer.row(y0)[x1] || !layer.row(y1)[x0] || !layer.row(y1)[x1]) return false;
    for (int y = y0; y <= y1; ++y) {
        const std::uint32_t* row = layer.row(y);
        int x = x0;
#if SW_SIMD
        const __m128i zero = _mm_setzero_si128();
        for (; vector && x + 3 <= x1; x += 4)
            if (_mm_movemask_epi8(
                    _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), zero)))
                return false;
#endif
        for (; x <= x1; ++x)
            if (row[x] == 0) return false;
    }
    return true;
}

}  // namespace

#if SW_SIMD
namespace {

// Four rows of a face at once, four samples of each at a time, so that the rows' colour sums
// run side by side and no row waits on a branch of its own. Row i has n[i] samples from
// base + at[i] on (none for a row the face misses, which writes the layer's first four samples
// back as they are); a row that is done writes its last four samples back as they are, and a
// row's last four may reach three samples past it, for which the layer has room.
// Lit rows: cv[i] holds the first sample's blue, green, red and 255 (alpha); each sample is
// the one before plus dv, rounded and clamped as a single sample would be. Ink goes only where
// nothing is yet.
template <bool kInkUnder>
inline void PaintRows(std::uint32_t* base, const std::int32_t at[4], const std::int32_t n[4], __m128 cv[4],
                      __m128 dv) {
    const __m128i lanes = _mm_set_epi32(3, 2, 1, 0), zero = _mm_setzero_si128(),
                  ink = _mm_set1_epi32(std::int32_t(kInk));
    const __m128 full = _mm_set1_ps(255.0f);
    // min(255, v) keeps a NaN, which truncates to the lowest int and so packs to 0 like the
    // clamp to 0..255; below 0 the packs saturate to 0 too.
    auto q = [&](__m128 v) { return _mm_cvttps_epi32(_mm_min_ps(full, v)); };
    int most = std::max(std::max(n[0], n[1]), std::max(n[2], n[3]));
    int last[4];
    for (int i = 0; i < 4; ++i) last[i] = std::max(0, (n[i] - 1) & ~3);
    for (int off = 0; off < most; off += 4) {
        for (int i = 0; i < 4; ++i) {
            auto* p = reinterpret_cast<__m128i*>(base + at[i] + std::min(off, last[i]));
            __m128i in = _mm_cmpgt_epi32(_mm_set1_epi32(n[i] - off), lanes);
            __m128i old = _mm_loadu_si128(p), now;
            if constexpr (kInkUnder) {
                now = _mm_or_si128(old, _mm_and_si128(_mm_and_si128(in, _mm_cmpeq_epi32(old, zero)), ink));
            } else {
                __m128 c0 = cv[i], c1 = _mm_add_ps(c0, dv), c2 = _mm_add_ps(c1, dv), c3 = _mm_add_ps(c2, dv);
                cv[i] = _mm_add_ps(c3, dv);
                now = _mm_packus_epi16(_mm_packs_epi32(q(c0), q(c1)), _mm_packs_epi32(q(c2), q(c3)));
                now = _mm_or_si128(_mm_and_si128(in, now), _mm_andnot_si128(in, old));
            }
            _mm_storeu_si128(p, now);
        }
    }
}

// Per lane, a where take is set, else b.
inline __m128i Pick(__m128i take, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(take, a), _mm_andnot_si128(take, b));
}

}  // namespace
#endif

void MeshPainter::Fill(const Corner& a, const Corner& b, const Corner& c, bool ink) {
    float ax = a.x, ay = a.y, bx = b.x, by = b.y, cx = c.x, cy = c.y;
    float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (std::fabs(area) < 1e-6f) return;
    int x0 = std::max(0, int(std::floor(std::min({ax, bx, cx}))));
    int x1 = std::min(layer_.width - 1, int(std::ceil(std::max({ax, bx, cx}))));
    int y0, y1;
    SampleRows(ay, by, cy, rows_, y0, y1);
    y0 = std::max(y0, top_), y1 = std::min(y1, bottom_);  // the band's rows of it
    if (ink && AllPainted(layer_, x0, x1, y0 - top_, y1 - top_, !plain_))
        return;  // wholly under the lit faces
    float inv = 1.0f / area;
    // Barycentric weights, and so the colour, step by a constant per pixel along a row.
    float d0x = -(cy - by) * inv, d1x = -(ay - cy) * inv, d2x = -d0x - d1x;
    float cr[3] = {a.r, b.r, c.r}, cg[3] = {a.g, b.g, c.g}, cb[3] = {a.b, b.b, c.b};
    float drx = cr[0] * d0x + cr[1] * d1x + cr[2] * d2x;
    float dgx = cg[0] * d0x + cg[1] * d1x + cg[2] * d2x;
    float dbx = cb[0] * d0x + cb[1] * d1x + cb[2] * d2x;
    float px = float(x0) + 0.5f;

#if SW_SIMD
    if (!plain_) {
        // Four rows at a time, one per lane, each worked out with the same steps as a row alone.
        const __m128 sign = _mm_set1_ps(-0.0f), eps = _mm_set1_ps(1e-4f);
        const __m128 vbx = _mm_set1_ps(bx - px), vcx = _mm_set1_ps(cx - px), vax = _mm_set1_ps(ax - px);
        const __m128 vay = _mm_set1_ps(ay), vby = _mm_set1_ps(by), vcy = _mm_set1_ps(cy),
                     vinv = _mm_set1_ps(inv);
        const float dx[3] = {d0x, d1x, d2x};
        const __m128i lanes = _mm_set_epi32(3, 2, 1, 0), left = _mm_set1_epi32(x0);
        const __m128i laneRows = _mm_set_epi32(3 * layer_.width, 2 * layer_.width, layer_.width, 0);
        // Lit rows start from their first sample's weights, blended as the colour of that sample.
        const __m128 vd0 = _mm_set1_ps(d0x), vd1 = _mm_set1_ps(d1x), vd2 = _mm_set1_ps(d2x);
        const __m128 r0 = _mm_set1_ps(cr[0]), r1 = _mm_set1_ps(cr[1]), r2 = _mm_set1_ps(cr[2]);
        const __m128 g0 = _mm_set1_ps(cg[0]), g1 = _mm_set1_ps(cg[1]), g2 = _mm_set1_ps(cg[2]);
        const __m128 b0 = _mm_set1_ps(cb[0]), b1 = _mm_set1_ps(cb[1]), b2 = _mm_set1_ps(cb[2]);
        const __m128 half = _mm_set1_ps(0.5f), opaque = _mm_set1_ps(255.0f);
        const __m128 dv = _mm_set_ps(0, drx, dgx, dbx);
        for (int y = y0; y <= y1; y += 4) {
            __m128 py =
                _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(y), lanes)), _mm_set1_ps(0.5f));
            __m128 w[3];
            w[0] = _mm_mul_ps(
                _mm_sub_ps(_mm_mul_ps(vbx, _mm_sub_ps(vcy, py)), _mm_mul_ps(_mm_sub_ps(vby, py), vcx)), vinv);
            w[1] = _mm_mul_ps(
                _mm_sub_ps(_mm_mul_ps(vcx, _mm_sub_ps(vay, py)), _mm_mul_ps(_mm_sub_ps(vcy, py), vax)), vinv);
            w[2] = _mm_sub_ps(_mm_sub_ps(_mm_set1_ps(1.0f), w[0]), w[1]);
            // The samples of each row inside all three edges, solved from the weights' slopes.
            __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(float(x1 - x0));
            for (int e = 0; e < 3; ++e) {
                float d = dx[e];
                if (d > 1e-12f)
                    lo = _mm_max_ps(lo, _mm_sub_ps(_mm_div_ps(_mm_xor_ps(w[e], sign), _mm_set1_ps(d)), eps));
                else if (d < -1e-12f)
                    hi = _mm_min_ps(hi, _mm_add_ps(_mm_div_ps(_mm_xor_ps(w[e], sign), _mm_set1_ps(d)), eps));
                else
                    hi = _mm_or_ps(_mm_andnot_ps(_mm_cmplt_ps(w[e], _mm_setzero_ps()), hi),
                                   _mm_and_ps(_mm_cmplt_ps(w[e], _mm_setzero_ps()), _mm_set1_ps(-1.0f)));
            }
            __m128i kept = _mm_castps_si128(_mm_cmple_ps(lo, hi));
            if (!_mm_movemask_ps(_mm_castsi128_ps(kept))) continue;
            // Both ends are at least 0 where a row is kept: ceil and floor by truncating.
            __m128i lt = _mm_cvttps_epi32(lo);
            __m128i from = _mm_sub_epi32(lt, _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(lt), lo)));
            __m128i to = _mm_cvttps_epi32(hi);
            // Rows kept, with a sample between their ends, and on the face.
            __m128i paint = _mm_andnot_si128(_mm_cmpgt_epi32(from, to), kept);
            paint = _mm_and_si128(paint, _mm_cmplt_epi32(lanes, _mm_set1_epi32(y1 - y + 1)));
            int rows = _mm_movemask_ps(_mm_castsi128_ps(paint));
            if (!rows) continue;
            __m128i xa = _mm_add_epi32(from, left), xb = _mm_add_epi32(to, left);
            // The samples painted on each row (the lists have room for four rows from the last on).
            __m128i* lows = reinterpret_cast<__m128i*>(rowLo_.data() + (y - top_));
            __m128i* highs = reinterpret_cast<__m128i*>(rowHi_.data() + (y - top_));
            __m128i lowNow = _mm_loadu_si128(lows), highNow = _mm_loadu_si128(highs);
            _mm_storeu_si128(lows, Pick(_mm_and_si128(paint, _mm_cmplt_epi32(xa, lowNow)), xa, lowNow));
            _mm_storeu_si128(highs, Pick(_mm_and_si128(paint, _mm_cmpgt_epi32(xb, highNow)), xb, highNow));
            // Where each row's samples start in the layer, and how many; nothing for rows not painted.
            alignas(16) std::int32_t at[4], n[4];
            __m128i rowAt = _mm_add_epi32(_mm_set1_epi32((y - top_) * layer_.width), laneRows);
            _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_and_si128(paint, _mm_add_epi32(rowAt, xa)));
            _mm_store_si128(reinterpret_cast<__m128i*>(n),
                            _mm_and_si128(paint, _mm_sub_epi32(_mm_sub_epi32(xb, xa), _mm_set1_epi32(-1))));
            if (ink) {
                PaintRows<true>(layer_.pixels.data(), at, n, nullptr, dv);
                continue;
            }
            // Lit colours are within 0..1, so blends of them stay in range but for rounding.
            __m128 k = _mm_cvtepi32_ps(from);
            __m128 u0 = _mm_add_ps(w[0], _mm_mul_ps(vd0, k)), u1 = _mm_add_ps(w[1], _mm_mul_ps(vd1, k)),
                   u2 = _mm_add_ps(w[2], _mm_mul_ps(vd2, k));
            auto blend = [&](__m128 c0, __m128 c1, __m128 c2) {
                return _mm_add_ps(
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, u0), _mm_mul_ps(c1, u1)), _mm_mul_ps(c2, u2)), half);
            };
            // Each row's first sample: blue, green, red and alpha side by side.
            __m128 first[4] = {blend(b0, b1, b2), blend(g0, g1, g2), blend(r0, r1, r2), opaque};
            _MM_TRANSPOSE4_PS(first[0], first[1], first[2], first[3]);
            PaintRows<false>(layer_.pixels.data(), at, n, first, dv);
        }
        return;
    }
#endif
    // Paints samples xa..xb of row y, the weights being those of sample x0.
    auto span = [&](int y, int xa, int xb, float w0, float w1, float w2) {
        std::uint32_t* row = layer_.row(y - top_);
        std::size_t j = std::size_t(y - top_);
        rowLo_[j] = std::min(rowLo_[j], xa);
        rowHi_[j] = std::max(rowHi_[j], xb);
        if (ink) {
            for (int x = xa; x <= xb; ++x)
                if (row[x] == 0) row[x] = kInk;
            return;
        }
        // Lit colours are within 0..1, so blends of them stay in range but for rounding.
        float k = float(xa - x0);
        w0 += d0x * k, w1 += d1x * k, w2 += d2x * k;
        float r = cr[0] * w0 + cr[1] * w1 + cr[2] * w2 + 0.5f;
        float g = cg[0] * w0 + cg[1] * w1 + cg[2] * w2 + 0.5f;
        float bl = cb[0] * w0 + cb[1] * w1 + cb[2] * w2 + 0.5f;
        for (int x = xa; x <= xb; ++x, r += drx, g += dgx, bl += dbx)
            row[x] = 0xFF000000u | (std::uint32_t(std::clamp(r, 0.0f, 255.0f)) << 16) |
                     (std::uint32_t(std::clamp(g, 0.0f, 255.0f)) << 8) |
                     std::uint32_t(std::clamp(bl, 0.0f, 255.0f));
    };
    for (int y = y0; y <= y1; ++y) {
        float py = float(y) + 0.5f;
        float w0 = ((bx - px) * (cy - py) - (by - py) * (cx - px)) * inv;
        float w1 = ((cx - px) * (ay - py) - (cy - py) * (ax - px)) * inv;
        float w2 = 1.0f - w0 - w1;
        // The samples of this row inside all three edges, solved from the weights' slopes.
        float lo = 0, hi = float(x1 - x0);
        auto clip = [&](float w, float d) {
            if (d > 1e-12f)
                lo = std::max(lo, -w / d - 1e-4f);
            else if (d < -1e-12f)
                hi = std::min(hi, -w / d + 1e-4f);
            else if (w < 0)
                hi = -1;
        };
        clip(w0, d0x), clip(w1, d1x), clip(w2, d2x);
        if (hi < lo) continue;
        int xa = int(std::ceil(lo)), xb = int(std::floor(hi));
        if (xb < xa) continue;
        span(y, x0 + xa, x0 + xb, w0, w1, w2);
    }
}

void MeshPainter::Paint(Canvas& canvas, const Mesh& mesh, const MeshPlacement& at, Color base, float gloss,
                        float outlinePx) {
    std::size_t n = mesh.vertices.size();
    if (n == 0 || mesh.triangles.size() < 3) return;
    ++clock_;
    // The same mesh, placed and lit the same, in the same view, paints the same picture.
    for (Painted& p : painted_)
        if (p.mesh == &mesh && p.Same(mesh, at, base, gloss, outlinePx, canvas.clip())) {
            p.used = clock_;
            if (canvas.Touches({p.x, p.y, p.picture.width, p.picture.height}))
                canvas.Blit(p.picture, {0, 0, p.picture.width, p.picture.height}, p.x, p.y,
                            Tint::FromColor(1, 1, 1, base.a));
            return;
        }
    Vec3 centre;
    for (auto& v : mesh.vertices) centre += v;
    centre = centre / float(n);
    float flip = OutwardNormals(mesh);

    verts_.resize(n);
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (std::size_t i = 0; i < n; ++i) {
        LitCorner lit = LightCorner(mesh, i, at, centre, flip, base, gloss);
        V& v = verts_[i];
        v = {lit.x, lit.y, lit.z, lit.c, lit.n};
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    float pad = outlinePx + 2;
    PixelRect clip = canvas.clip();
    int bx0 = std::max(clip.x, int(std::floor(minX - pad))),
        by0 = std::max(clip.y, int(std::floor(minY - pad)));
    int bx1 = std::min(clip.x + clip.w, int(std::ceil(maxX + pad))),
        by1 = std::min(clip.y + clip.h, int(std::ceil(maxY + pad)));
    if (bx1 <= bx0 || by1 <= by0) return;
    int w = bx1 - bx0, h = by1 - by0;
    if (!canvas.Touches({bx0, by0, w, h})) return;  // outside what this frame redraws
    offX_ = float(bx0), offY_ = float(by0);
    rows_ = h * kSuper;
    float s = float(kSuper);

    const auto& tri = mesh.triangles;
    std::size_t count = tri.size() / 3;
    // Lit faces that look at the camera, far ones first. Each face's depth is worked out once;
    // the faces go in and compare as before, so ties fall the same way.
    order_.clear();
    for (std::size_t t = 0; t < count; ++t) {
        const V &a = verts_[tri[t * 3]], &b = verts_[tri[t * 3 + 1]], &c = verts_[tri[t * 3 + 2]];
        if (a.n.z + b.n.z + c.n.z > 0.3f) continue;
        order_.push_back({a.z + b.z + c.z, std::uint32_t(t)});
    }
    SortFarFirst();
    // The ink silhouette: the triangles of the rim (the lit faces cover the rest) pushed out
    // along their screen-space normals. It goes under the lit faces, which is the same as
    // painting it first, and a triangle wholly under them costs only that look.
    // Each corner in samples, with its colour in 0..255, worked out once for all its faces.
    corners_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const V& v = verts_[i];
        corners_[i] = {(v.x - offX_) * s, (v.y - offY_) * s, v.c.r * 255.0f, v.c.g * 255.0f, v.c.b * 255.0f};
    }
    inks_.clear();
    if (outlinePx > 0) {
        pushed_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            V e = verts_[i];
            float nx = e.n.x, ny = -e.n.y;
            e.x += nx * outlinePx;
            e.y += ny * outlinePx;
            pushed_[i] = {(e.x - offX_) * s, (e.y - offY_) * s, 0, 0, 0};
        }
        for (std::size_t t = 0; t < count; ++t) {
            const V &a = verts_[tri[t * 3]], &b = verts_[tri[t * 3 + 1]], &c = verts_[tri[t * 3 + 2]];
            if (std::min({std::fabs(a.n.z), std::fabs(b.n.z), std::fabs(c.n.z)}) > 0.5f) continue;
            if (a.n.z + b.n.z + c.n.z > 0.3f) continue;  // the far side's rim lies inside the near one's
            inks_.push_back(std::uint32_t(t));
        }
    }

    // The samples are painted, filtered and cleared a band of rows at a time, so that a band's
    // samples stay in the cache from the first face to the filter. Each band paints the faces
    // with rows in it, in the same order: the lit faces far first, then the ink.
    int bands = (rows_ + kBand - 1) / kBand;
    bandAt_.assign(std::size_t(bands) + 1, 0);
    spans_.clear();
    auto bin = [&](const Corner& a, const Corner& b, const Corner& c, std::uint32_t entry) {
        int y0, y1;
        SampleRows(a.y, b.y, c.y, rows_, y0, y1);
        if (y1 < y0) return;
        spans_.push_back({entry, y0 / kBand, y1 / kBand});
        for (int k = y0 / kBand; k <= y1 / kBand; ++k) ++bandAt_[std::size_t(k) + 1];
    };
    for (const Face& f : order_)
        bin(corners_[tri[f.index * 3]], corners_[tri[f.index * 3 + 1]], corners_[tri[f.index * 3 + 2]],
            f.index);
    for (std::uint32_t t : inks_)
        bin(pushed_[tri[t * 3]], pushed_[tri[t * 3 + 1]], pushed_[tri[t * 3 + 2]], t | kInkFace);
    for (int k = 0; k < bands; ++k) bandAt_[std::size_t(k) + 1] += bandAt_[std::size_t(k)];
    banded_.resize(bandAt_.back());
    fillAt_.assign(bandAt_.begin(), bandAt_.end() - 1);
    for (const BandSpan& b : spans_)
        for (int k = b.first; k <= b.last; ++k) banded_[fillAt_[std::size_t(k)]++] = b.entry;

    // The sample layer holds one band. It is all clear between bands (only what was painted
    // is cleared after), so it is never cleared whole; it only grows, and has three samples to
    // spare past its last row for the rows painted four samples at a time.
    layer_.width = w * kSuper, layer_.height = std::min(rows_, kBand);
    std::size_t samples = std::size_t(layer_.width) * std::size_t(layer_.height);
    if (layer_.pixels.size() < samples + 3) layer_.pixels.resize(samples + 3, 0);
    // Room for a group of four rows from the last row on.
    rowLo_.assign(std::size_t(layer_.height) + 3, std::numeric_limits<int>::max());
    rowHi_.assign(std::size_t(layer_.height) + 3, -1);

    Painted& keep = Slot(mesh);
    keep.Keep(mesh, at, base, gloss, outlinePx, clip);
    keep.x = bx0, keep.y = by0;
    Raster& small_ = keep.picture;
    small_.width = w, small_.height = h;
    small_.pixels.resize(std::size_t(w) * std::size_t(h));  // every pixel is written below
    for (int band = 0; band < bands; ++band) {
        top_ = band * kBand, bottom_ = std::min(rows_, top_ + kBand) - 1;
        for (std::size_t i = bandAt_[std::size_t(band)]; i < bandAt_[std::size_t(band) + 1]; ++i) {
            std::uint32_t e = banded_[i], t = e & ~kInkFace;
            const std::vector<Corner>& from = e & kInkFace ? pushed_ : corners_;
            Fill(from[tri[t * 3]], from[tri[t * 3 + 1]], from[tri[t * 3 + 2]], (e & kInkFace) != 0);
        }
        // Box-filter the band's samples down to one pixel each, only where something was
        // painted, and clear those samples for the next band.
        for (int y = top_ / kSuper; y <= bottom_ / kSuper; ++y) {
            std::size_t j0 = std::size_t(y * kSuper - top_);
            std::uint32_t* out = small_.row(y);
            int lo = std::numeric_limits<int>::max(), hi = -1;
            for (std::size_t j = j0; j < j0 + kSuper; ++j)
                lo = std::min(lo, rowLo_[j]), hi = std::max(hi, rowHi_[j]);
            if (hi < lo) {
                std::fill(out, out + w, 0u);
                continue;
            }
            int xa = lo / kSuper, xb = hi / kSuper;
            std::fill(out, out + xa, 0u);
            std::fill(out + xb + 1, out + w, 0u);
            int x = xa;
#if SW_SIMD
            static_assert(kSuper == 2, "the vector filter averages 2 x 2 samples");
            const std::uint32_t* in0 = layer_.row(int(j0));
            const std::uint32_t* in1 = layer_.row(int(j0) + 1);
            // Two pixels at a time: the rows added, then each pixel's two columns, then / 4.
            const __m128i zero = _mm_setzero_si128();
            for (; !plain_ && x + 1 <= xb; x += 2) {
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in0 + x * 2));
                __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in1 + x * 2));
                __m128i lo16 = _mm_add_epi16(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero));
                __m128i hi16 = _mm_add_epi16(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero));
                __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(lo16, hi16), _mm_unpackhi_epi64(lo16, hi16));
                sum = _mm_srli_epi16(sum, 2);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(sum, sum));
            }
#endif
            for (; x <= xb; ++x) {
                std::uint32_t sa = 0, sr = 0, sg = 0, sb = 0;
                for (int j = 0; j < kSuper; ++j) {
                    const std::uint32_t* in = layer_.row(int(j0) + j) + x * kSuper;
                    for (int i = 0; i < kSuper; ++i) {
                        std::uint32_t p = in[i];
                        sa += p >> 24, sr += (p >> 16) & 255u, sg += (p >> 8) & 255u, sb += p & 255u;
                    }
                }
                constexpr std::uint32_t d = kSuper * kSuper;
                out[x] = ((sa / d) << 24) | ((sr / d) << 16) | ((sg / d) << 8) | (sb / d);
            }
            for (std::size_t j = j0; j < j0 + kSuper; ++j) {
                if (rowHi_[j] >= rowLo_[j])
                    std::fill(layer_.row(int(j)) + rowLo_[j], layer_.row(int(j)) + rowHi_[j] + 1, 0u);
                rowLo_[j] = std::numeric_limits<int>::max(), rowHi_[j] = -1;
            }
        }
    }
    canvas.Blit(small_, {0, 0, w, h}, bx0, by0, Tint::FromColor(1, 1, 1, base.a));
}

// Sorting by the depths' bits, a byte at a time with equal bytes kept in order, beats comparing
// them by far. That gives the one order there is when no two depths are the same (nor NaN);
// otherwise the comparing sort decides, so that ties fall the same way as they always did.
void MeshPainter::SortFarFirst() {
    std::size_t n = order_.size();
    if (n < 2) return;
    keys_.resize(n), spare_.resize(n);
    std::uint32_t count[4][256] = {};
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &order_[i].depth, sizeof bits);
        // Ascending keys for descending depths.
        std::uint32_t key = bits & 0x80000000u ? bits : ~bits & 0x7FFFFFFFu;
        keys_[i] = std::uint64_t(key) << 32 | i;
        for (int d = 0; d < 4; ++d) ++count[d][key >> (8 * d) & 255u];
    }
    std::uint64_t* from = keys_.data();
    std::uint64_t* to = spare_.data();
    for (int d = 0; d < 4; ++d) {
        if (count[d][keys_[0] >> (32 + 8 * d) & 255u] == n) continue;  // every key has this byte
        std::uint32_t at = 0;
        for (std::uint32_t& c : count[d]) at += std::exchange(c, at);
        for (std::size_t i = 0; i < n; ++i) to[count[d][from[i] >> (32 + 8 * d) & 255u]++] = from[i];
        std::swap(from, to);
    }
    faces_.resize(n);
    bool ties = false;
    for (std::size_t i = 0; i < n; ++i) {
        faces_[i] = order_[std::uint32_t(from[i])];
        if (i > 0 && !(faces_[i - 1].depth > faces_[i].depth)) ties = true;
    }
    if (ties)
        std::sort(order_.begin(), order_.end(),
                  [](const Face& p, const Face& q) { return p.depth > q.depth; });
    else
        order_.swap(faces_);
}

MeshPainter::Painted& MeshPainter::Slot(const Mesh& mesh) {
    for (Painted& p : painted_)
        if (p.mesh == &mesh) return p;
    if (painted_.size() < kKept) return painted_.emplace_back();
    return *std::min_element(painted_.begin(), painted_.end(),
                             [](const Painted& p, const Painted& q) { return p.used < q.used; });
}

namespace {

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Bit for bit, so that equal inputs are sure to give the same pixels.
bool MeshPainter::Painted::Same(const Mesh& m, const MeshPlacement& a, Color b, float g, float o,
                                PixelRect c) const {
    return SameBits(at, a) && SameBits(base, b) && SameBits(gloss, g) && SameBits(outline, o) &&
           SameBits(clip, c) && SameBits(vertices, m.vertices) && SameBits(normals, m.normals) &&
           SameBits(colors, m.colors) && SameBits(triangles, m.triangles);
}

void MeshPainter::Painted::Keep(const Mesh& m, const MeshPlacement& a, Color b, float g, float o,
                                PixelRect c) {
    mesh = &m;
    vertices = m.vertices, normals = m.normals, colors = m.colors, triangles = m.triangles;
    at = a, base = b, gloss = g, outline = o, clip = c;
}

}  // namespace sw

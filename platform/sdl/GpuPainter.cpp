/*
 * Draws a frame's commands in list order by gathering triangles and sending them in batches. Paint
 * walks the list, TextureFor finds or uploads a picture's texture, Queue flushes what is gathered
 * when the texture or clip changes, and Flush sends it. Queue must come before vertices are added,
 * since it sets the size that texture coordinates are divided by. Textures carry a clear border of
 * one texel, so picture coordinates are shifted by 1.
 */
#include "platform/sdl/GpuPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Image.h"

namespace sw {

namespace {

constexpr int kKeepFrames = 300;  // a texture not drawn for this long is let go

SDL_Color ToColor(std::uint32_t argb) {
    return {Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
}

// Maps a tint of 0 to 256 onto 0 to 255: 256 gives 65408 / 256 = 255, and 128 gives 128. Values
// outside are clamped.
SDL_Color ToColor(Tint t) {
    auto c = [](int v) { return Uint8(std::clamp((v * 255 + 128) / 256, 0, 255)); };
    return {c(t.r), c(t.g), c(t.b), c(t.a)};
}

// A few pixels spread over the picture: a different picture at the same address (its
// memory reused) shows as a different sample.
std::uint64_t Sample(const Raster& r) {
    std::uint64_t h = 1469598103934665603ull ^ (std::uint64_t(r.width) << 32 | std::uint32_t(r.height));
    std::size_t n = r.pixels.size();
    constexpr std::size_t kPoints = 61;
    // The points run evenly from the first pixel to the last: with 6001 pixels they are 100 apart,
    // 0 to 6000. An empty picture skips the loop, where n - 1 would wrap.
    for (std::size_t i = 0; i < kPoints && n; ++i)
        h = (h ^ r.pixels[i * (n - 1) / (kPoints - 1)]) * 0x100000001b3ull;
    return h;
}

}  // namespace

GpuPainter::GpuPainter(SDL_Renderer* renderer, bool offscreen)
    : renderer_(renderer),
      offscreen_(offscreen),
      // Pictures are premultiplied: the source is added, the destination kept by what it lets through.
      premultiplied_(SDL_ComposeCustomBlendMode(
          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD)) {}

// The textures belong to the renderer, so the painter must be destroyed before the renderer is.
GpuPainter::~GpuPainter() {
    DropAll();
}

std::string GpuPainter::driver() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

void GpuPainter::DropAll() {
    for (auto& [raster, t] : textures_) SDL_DestroyTexture(t.texture);
    textures_.clear();
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    targetW_ = targetH_ = 0;
}

void GpuPainter::ResetDevice() {
    DropAll();
    dirty_ = true;
}

// Textures are found by the picture's address, which another picture may take over, so size, pixel
// buffer, version and sample must match too or the texture is made again. Returns null when SDL
// cannot make one; the next use tries again.
SDL_Texture* GpuPainter::TextureFor(const Raster& picture, std::uint64_t version) {
    Texture& t = textures_[&picture];
    std::uint64_t sample = Sample(picture);
    if (t.texture && (t.pixels != picture.pixels.data() || t.width != picture.width ||
                      t.height != picture.height || t.version != version || t.sample != sample)) {
        SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
    }
    if (!t.texture) {
        // A clear texel all round: sampled past the picture's edge, it fades out over a texel
        // as the compositor's soft edges do.
        t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      picture.width + 2, picture.height + 2);
        if (!t.texture) return nullptr;
        SDL_SetTextureBlendMode(t.texture, premultiplied_);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        int pw = picture.width + 2;
        // For a 3x2 picture the padded copy is 5 wide and 4 high, and its first pixel lands at
        // index 6, one row down and one texel in.
        padded_.assign(std::size_t(pw) * std::size_t(picture.height + 2), 0);
        for (int y = 0; y < picture.height; ++y)
            std::copy_n(picture.row(y), picture.width,
                        padded_.data() + std::size_t(y + 1) * std::size_t(pw) + 1);
        SDL_UpdateTexture(t.texture, nullptr, padded_.data(), pw * 4);
        uploaded_ += std::int64_t(picture.bytes());
        ++texturesMade_;
        t.pixels = picture.pixels.data();
        t.width = picture.width, t.height = picture.height;
        t.version = version, t.sample = sample;
    }
    t.lastFrame = frame_;
    return t.texture;
}

void GpuPainter::Queue(SDL_Texture* texture, const PixelRect& clip) {
    if (texture == batchTexture_ && clip.x == batchClip_.x && clip.y == batchClip_.y &&
        clip.w == batchClip_.w && clip.h == batchClip_.h)
        return;
    Flush();
    batchTexture_ = texture;
    batchClip_ = clip;
    int w = 1, h = 1;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    batchW_ = float(w), batchH_ = float(h);
}

void GpuPainter::Flush() {
    if (indices_.empty()) return;
    SDL_Rect clip{batchClip_.x, batchClip_.y, batchClip_.w, batchClip_.h};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

void GpuPainter::AddQuad(const DrawCommand& c) {
    SDL_Texture* tex = TextureFor(*c.picture, c.version);
    if (!tex) return;
    Queue(tex, c.clip);
    const Affine2& m = c.map;
    SDL_Color col = ToColor(c.tint);
    // Read after Queue, which may have flushed and emptied the vertex list; indices count from the
    // start of the batch.
    int base = int(vertices_.size());
    auto at = [&](float u, float v) {
        vertices_.push_back({{m.ox + u * m.ux + v * m.vx, m.oy + u * m.uy + v * m.vy},
                             col,
                             {(u + 1) / batchW_, (v + 1) / batchH_}});
    };
    if (Canvas::TexelForTexel(c.src, m)) {
        // Within half a pixel of its own size the compositor copies texel for texel at whole
        // pixels: so does the GPU, or it would blur the picture by half a pixel.
        float cu = (c.src.x0 + c.src.x1) * 0.5f, cv = (c.src.y0 + c.src.y1) * 0.5f;
        // The corner is rounded from the centre: a source 33 wide centred on x = 100.2 starts at
        // round(83.7) = 84 and ends at 117, so both edges fall on whole pixels.
        float w = std::round(c.src.x1) - std::round(c.src.x0),
              h = std::round(c.src.y1) - std::round(c.src.y0);
        float x = std::round(m.ox + cu * m.ux + cv * m.vx - w * 0.5f),
              y = std::round(m.oy + cu * m.uy + cv * m.vy - h * 0.5f);
        for (auto [px, py, u, v] : {std::array{x, y, c.src.x0, c.src.y0},
                                    {x + w, y, c.src.x1, c.src.y0},
                                    {x + w, y + h, c.src.x1, c.src.y1},
                                    {x, y + h, c.src.x0, c.src.y1}})
            vertices_.push_back({{px, py}, col, {(u + 1) / batchW_, (v + 1) / batchH_}});
    } else {
        SourceRect r = c.src;
        if (c.softEdges) {
            // The soft edge: a texel further out where the picture itself ends.
            float W = float(c.picture->width), H = float(c.picture->height);
            // Only a side that reaches the picture's own end moves out, into the clear border. A
            // side cut from inside the picture stays, or neighbouring texels would show.
            if (r.x0 <= 0) r.x0 = -1;
            if (r.y0 <= 0) r.y0 = -1;
            if (r.x1 >= W) r.x1 = W + 1;
            if (r.y1 >= H) r.y1 = H + 1;
        }
        at(r.x0, r.y0), at(r.x1, r.y0), at(r.x1, r.y1), at(r.x0, r.y1);
    }
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
}

// Returns false when nothing was painted. The size is compared before it is stored, so a resize
// repaints even an unchanged list. The damage tracker and the last flag are not used, because a
// paint here is always a full one.
bool GpuPainter::Paint(const DrawCommandList& list, DamageTracker&, bool changed, bool) {
    drawCalls_ = 0;
    uploaded_ = 0;
    ++frame_;
    bool sized = list.width != width_ || list.height != height_;
    width_ = list.width, height_ = list.height;
    // The back buffer holds no earlier frame to build on: a change paints everything.
    if (!changed && !dirty_ && !sized) return false;
    dirty_ = false;
    if (offscreen_) {
        // The texture outlives the call, so ReadBack can fetch the last painted frame. It is made
        // again when the size changes or after DropAll.
        if (!target_ || targetW_ != width_ || targetH_ != height_) {
            if (target_) SDL_DestroyTexture(target_);
            target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_,
                                        height_);
            targetW_ = width_, targetH_ = height_;
        }
        SDL_SetRenderTarget(renderer_, target_);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Untextured triangles blend by the renderer's mode, textured ones by their texture's, so both
    // are given the same one.
    SDL_SetRenderDrawBlendMode(renderer_, premultiplied_);
    // The last frame's batch texture may have been freed since, and a new one could get the same
    // address, so the comparison in Queue starts afresh.
    batchTexture_ = nullptr;
    batchClip_ = {};
    for (const DrawCommand& c : list.commands()) {
        switch (c.op) {
            case DrawOp::Rect: {
                Queue(nullptr, c.clip);
                SDL_Color col = ToColor(c.color);
                float x0 = float(c.rect.x), y0 = float(c.rect.y), x1 = x0 + float(c.rect.w),
                      y1 = y0 + float(c.rect.h);
                int base = int(vertices_.size());
                for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
                    vertices_.push_back({{x, y}, col, {0, 0}});
                for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
                break;
            }
            case DrawOp::Quad:
            case DrawOp::Text:
                AddQuad(c);
                break;
            case DrawOp::Triangles: {
                SDL_Texture* tex = c.picture ? TextureFor(*c.picture, c.version) : nullptr;
                if (c.picture && !tex) break;
                Queue(tex, c.clip);
                int base = int(vertices_.size());
                for (std::uint32_t i = 0; i < c.vertexCount; ++i) {
                    const DrawVertex& v = list.vertices()[c.firstVertex + i];
                    vertices_.push_back(
                        {{v.x, v.y}, ToColor(v.color), {(v.u + 1) / batchW_, (v.v + 1) / batchH_}});
                }
                for (std::uint32_t i = 0; i < c.indexCount; ++i) {
                    // The command's indices count from its own first vertex; base moves them to
                    // where those vertices sit in the batch: index 2 with base 8 becomes 10.
                    std::uint32_t k = list.indices()[c.firstIndex + i];
                    indices_.push_back(base + int(k));
                }
                break;
            }
        }
    }
    // Sends the last batch while the target is still set and before textures are let go below.
    Flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (offscreen_) SDL_SetRenderTarget(renderer_, nullptr);
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Frames count Paint calls, painted or not, but textures are dropped only in painted ones:
        // one last drawn at 100 goes at the first painted frame from 401 on.
        if (frame_ - it->second.lastFrame > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

// Gives the painted frame as opaque RGBA bytes. It fails before the first Paint, when there is no
// size yet, and leaves out untouched on failure. In a window it must run before the frame is
// presented, since SDL leaves the back buffer undefined afterwards.
bool GpuPainter::ReadBack(Image& out) {
    if (width_ <= 0 || height_ <= 0) return false;
    std::vector<std::uint32_t> px(std::size_t(width_) * std::size_t(height_));
    if (offscreen_) SDL_SetRenderTarget(renderer_, target_);
    int ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), width_ * 4);
    if (offscreen_) SDL_SetRenderTarget(renderer_, nullptr);
    if (ok != 0) return false;
    out.width = width_, out.height = height_;
    out.rgba.resize(px.size() * 4);
    std::uint8_t* d = out.rgba.data();
    for (std::uint32_t p : px) {
        *d++ = std::uint8_t(p >> 16);
        *d++ = std::uint8_t(p >> 8);
        *d++ = std::uint8_t(p);
        *d++ = 255;
    }
    return true;
}

}  // namespace sw

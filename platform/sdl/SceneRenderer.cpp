/*
 * Turns the engine's draw list into commands for a painter and tells it which parts of the picture
 * have changed. Draw aims the camera, gives each item a signature (what decides its look) and a
 * box (where it lands; particles have one each), lets the damage tracker compare them, then
 * rebuilds the full command list and hands both to the painter. Aim has to run before ObjectFrame,
 * Signature or Box, which read the scale and centre it stores. Signature and the Add methods work
 * out picture sizes with the same sums, so that they ask the caches for the same pictures.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/components/Button.h"
#include "platform/components/ClippedSprite.h"
#include "platform/components/Material.h"
#include "platform/components/MeshFilter.h"
#include "platform/components/MeshRenderer.h"
#include "platform/components/ParticleSystem.h"
#include "platform/components/RawImage.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/TextLabel.h"
#include "platform/components/ToolkitSprite.h"
#include "platform/components/UIImage.h"
#include "platform/render/MeshTriangles.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/SurfaceRaster.h"
#include "platform/sdl/TextCache.h"

namespace sw {

namespace {

constexpr float kDim = 0.58f;           // colour of a button that cannot be pressed
constexpr float kOutlineUnits = 0.06f;  // ink outline of meshes, as on the sprites

using Frame = SceneRenderer::Frame;

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// The nearest button on the object or above it: its press and its dimming apply to the whole
// button, labels included, unless that button keeps them to its own object.
const Button* ButtonOf(const SceneObject* o) {
    // The walk ends at the first button found, even one that keeps to its own object; a button
    // further up is then not asked.
    for (const SceneObject* p = o; p; p = p->parent())
        if (auto* b = p->GetComponent<Button>()) return p == o || b->reachesChildren ? b : nullptr;
    return nullptr;
}

// Texel (u, v) of `src` lands at local (left + (u - x0) / rsx, top - (v - y0) / rsy).
Affine2 Map(const Frame& f, float left, float top, const SourceRect& src, float rsx, float rsy) {
    // Local y runs up and texel rows run down, hence the minus signs on the v axis. A 200 by 100
    // picture of 2 by 1 units, centred on pixel (400, 300) at 100 pixels a unit, has rsx = rsy =
    // 100, left -1 and top 0.5: texel (0, 0) lands on (300, 250), and a step of one texel is one
    // pixel.
    Affine2 m;
    float lx = left - src.x0 / rsx, ly = top + src.y0 / rsy;
    m.ox = f.ox + f.axx * lx + f.ayx * ly;
    m.oy = f.oy + f.axy * lx + f.ayy * ly;
    m.ux = f.axx / rsx, m.uy = f.axy / rsx;
    m.vx = -f.ayx / rsy, m.vy = -f.ayy / rsy;
    return m;
}

// Alpha is left as it is, so a dimmed button gets darker without becoming see-through.
Tint Dimmed(Color c, float dim) {
    return Tint::FromColor(c.r * dim, c.g * dim, c.b * dim, c.a);
}

}  // namespace

// Sends the origin and the two unit steps through the object's transform; the differences are its
// axes, with rotation and scale in them. World y runs up and pixel y down, hence the negated y
// terms. With the camera at (0, 0), the centre at (400, 300) and 100 pixels a unit, an object at
// (1, 2) sits at (500, 100).
Frame SceneRenderer::ObjectFrame(const SceneObject& o) const {
    Vec3 p = o.TransformPoint({0, 0, 0});
    Vec3 x = o.TransformPoint({1, 0, 0}) - p;
    Vec3 y = o.TransformPoint({0, 1, 0}) - p;
    if (const Button* b = ButtonOf(&o); b && b->held() && b->pressScale > 0) {
        // Shrink about the button's own position while it is held down.
        Vec3 c = b->object().position();
        p = c + (p - c) * b->pressScale;
        x = x * b->pressScale;
        y = y * b->pressScale;
    }
    return {cx_ + (p.x - camX_) * ppu_,
            cy_ - (p.y - camY_) * ppu_,
            x.x * ppu_,
            -x.y * ppu_,
            y.x * ppu_,
            -y.y * ppu_};
}

// Looks up sprites and fonts ahead of drawing. The id found is written back into the component's
// textureCache, through const_cast as the list hands out const components, and serves as the hint
// for later look-ups.
void SceneRenderer::Resolve(const Engine& engine) {
    list_.Build(engine);
    for (const DrawItem& it : list_.items()) {
        const Component* c = it.component;
        switch (it.kind) {
            case DrawKind::Sprite: {
                auto* s = static_cast<const SpriteRenderer*>(c);
                const_cast<int&>(s->textureCache) = sprites_.Find(s->sprite, s->textureCache);
                break;
            }
            case DrawKind::Toolkit: {
                auto* s = static_cast<const ToolkitSprite*>(c);
                const_cast<int&>(s->textureCache) = sprites_.Find(s->sprite, s->textureCache);
                break;
            }
            case DrawKind::Clipped: {
                auto* s = static_cast<const ClippedSprite*>(c);
                const_cast<int&>(s->textureCache) = sprites_.Find(s->sprite, s->textureCache);
                break;
            }
            case DrawKind::Image: {
                auto* s = static_cast<const UIImage*>(c);
                const_cast<int&>(s->textureCache) = sprites_.Find(s->sprite, s->textureCache);
                break;
            }
            case DrawKind::Particles:
                sprites_.Find(static_cast<const ParticleSystem*>(c)->sprite);
                break;
            case DrawKind::Text: {
                auto* t = static_cast<const TextLabel*>(c);
                text_.Check(t->font, t->bold);
                break;
            }
            default:
                break;
        }
    }
}

namespace {

// A 64-bit running hash of the values that decide a thing's pixels.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, b + i, 8);
            h = (h ^ w) * 0x100000001b3ull;
            h ^= h >> 29;
        }
        for (; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    }
    // Hashes the raw bytes of the value, so T must be plain data. A string added this way would
    // give its pointers instead of its text; Str is for those.
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Str(const std::string& s) {
        // The length goes first, so that "ab" then "c" does not hash like "a" then "bc".
        Add(s.size());
        Bytes(s.data(), s.size());
    }
};

// Places the four corners and takes the upright rectangle around them, so a turned object gets a
// larger box. Rounding goes outwards: from 10.3 to 20.6 with a pad of 2 gives 8.3 to 22.6, stored
// as x 8 and width 15.
PixelRect BoxOf(const Frame& f, float x0, float y0, float x1, float y1, float pad) {
    float xs[4], ys[4];
    float lx[4] = {x0, x1, x1, x0}, ly[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        xs[i] = f.ox + f.axx * lx[i] + f.ayx * ly[i];
        ys[i] = f.oy + f.axy * lx[i] + f.ayy * ly[i];
    }
    float minX = *std::min_element(xs, xs + 4) - pad, maxX = *std::max_element(xs, xs + 4) + pad;
    float minY = *std::min_element(ys, ys + 4) - pad, maxY = *std::max_element(ys, ys + 4) + pad;
    // The negated tests also catch NaN. Converting such values to int would be undefined, so the
    // answer is a fixed box about two million pixels a side.
    if (!(maxX - minX < 1e6f) || !(maxY - minY < 1e6f)) return {-(1 << 20), -(1 << 20), 1 << 21, 1 << 21};
    int ix = int(std::floor(minX)), iy = int(std::floor(minY));
    return {ix, iy, int(std::ceil(maxX)) - ix, int(std::ceil(maxY)) - iy};
}

}  // namespace

// Whatever AddOne and its helpers read that changes the pixels has to be added here; otherwise a
// change to it alone leaves the signature as it was, and the old pixels can stay. The frame f
// already carries position, scale, camera and a held button's shrinking.
std::uint64_t SceneRenderer::Signature(const DrawItem& item, const Frame& f) const {
    Hash h;
    h.Add(item.kind);
    h.Add(item.order);
    h.Add(item.depth);
    h.Add(f);
    const SceneObject& o = item.component->object();
    const Button* b = ButtonOf(&o);
    h.Add(b && !b->interactable());
    // The picture a sprite is drawn from (the same call drawing makes; a better size made
    // later shows as a change of this one thing).
    auto picture = [&](const std::string& path, int hint, float need) {
        int id = sprites_.Find(path, hint);
        if (id < 0) return;
        float rs = 0;
        const Raster* img = sprites_.Get(id, need, rs);
        // Size and scale go in beside the address, so a picture of another size stored at the same
        // address still shows as a change.
        h.Add(img);
        h.Add(rs);
        if (img) h.Add(img->width), h.Add(img->height);
    };
    float need = std::max(Length(f.axx, f.axy), Length(f.ayx, f.ayy));
    switch (item.kind) {
        case DrawKind::Sprite: {
            auto* s = static_cast<const SpriteRenderer*>(item.component);
            h.Str(s->sprite);
            picture(s->sprite, s->textureCache, need);
            h.Add(s->color);
            h.Add(s->flipX);
            if (Material* m = s->sharedMaterial()) h.Add(m->mainTextureOffset);
            break;
        }
        case DrawKind::Toolkit: {
            auto* s = static_cast<const ToolkitSprite*>(item.component);
            h.Str(s->sprite);
            picture(s->sprite, s->textureCache, need);
            h.Add(s->color);
            h.Add(s->tiled);
            h.Add(s->dimensions);
            break;
        }
        case DrawKind::Clipped: {
            auto* s = static_cast<const ClippedSprite*>(item.component);
            h.Str(s->sprite);
            picture(s->sprite, s->textureCache, need);
            h.Add(s->color);
            h.Add(s->clipRect);
            break;
        }
        case DrawKind::Image: {
            auto* s = static_cast<const UIImage*>(item.component);
            h.Str(s->sprite);
            picture(s->sprite, s->textureCache, need);
            h.Add(s->color);
            h.Add(s->fillAmount());
            break;
        }
        case DrawKind::RawImage: {
            auto* s = static_cast<const RawImage*>(item.component);
            // Pixels are not hashed: an image altered in place shows up here through its version.
            h.Add(s->picture().get());
            h.Add(s->version);
            h.Add(s->size);
            h.Add(s->color);
            break;
        }
        case DrawKind::Text: {
            auto* t = static_cast<const TextLabel*>(item.component);
            h.Str(t->text);
            h.Str(t->font);
            h.Str(t->align);
            h.Add(t->bold);
            h.Add(t->size);
            h.Add(t->outline);
            h.Add(t->color);
            h.Add(t->outlineColor);
            break;
        }
        case DrawKind::Mesh: {
            auto* m = static_cast<const MeshRenderer*>(item.component);
            h.Add(m->color);
            h.Add(m->gloss);
            // The frame has just the x and y parts of two axes. Rotation and the transformed z
            // point catch turns that leave those parts alike.
            h.Add(o.rotation());
            h.Add(o.TransformPoint({0, 0, 1}));
            if (const MeshFilter* mf = o.GetComponent<MeshFilter>()) {
                const Mesh& mesh = mf->mesh;
                // The mesh's contents are hashed in full, so editing a vertex in place is noticed
                // without any counter.
                h.Bytes(mesh.vertices.data(), mesh.vertices.size() * sizeof(Vec3));
                h.Bytes(mesh.normals.data(), mesh.normals.size() * sizeof(Vec3));
                h.Bytes(mesh.colors.data(), mesh.colors.size() * sizeof(Color));
                h.Bytes(mesh.triangles.data(), mesh.triangles.size() * sizeof(std::uint32_t));
            }
            break;
        }
        case DrawKind::Particles: {
            auto* ps = static_cast<const ParticleSystem*>(item.component);
            h.Str(ps->sprite);
            if (int id = sprites_.Find(ps->sprite); id >= 0) {
                Vec2 size = sprites_.size(id);
                // The same sum as in AddParticles, so both ask for the one picture of this system.
                float shrink = ps->startSize > 0 ? ps->endSize / ps->startSize : 1.0f;
                picture(ps->sprite, id,
                        ppu_ * ps->startSize * 1.3f * std::max(1.0f, shrink) / std::max(size.x, size.y));
            }
            h.Add(ps->startSize);
            h.Add(ps->endSize);
            h.Add(ps->startColor);
            h.Add(ps->endColor);
            for (const Particle& p : ps->particles) {
                h.Add(p.position);
                h.Add(p.age);
                h.Add(p.lifetime);
                h.Add(p.size);
                h.Add(p.rotation);
            }
            h.Bytes(ps->tints.data(), ps->tints.size());
            h.Bytes(ps->palette.data(), ps->palette.size() * sizeof(Color));
            break;
        }
    }
    return h.h;
}

// Marks each particle by its address in the vector, that is, by its slot: when another particle
// moves into a slot, its values change that slot's hash.
void SceneRenderer::MarkParticles(const ParticleSystem& ps) {
    float shrink = ps.startSize > 0 ? ps.endSize / ps.startSize : 1.0f;
    for (std::size_t i = 0; i < ps.particles.size(); ++i) {
        const Particle& p = ps.particles[i];
        Hash h;
        h.Add(p.position);
        h.Add(p.age);
        h.Add(p.lifetime);
        h.Add(p.size);
        h.Add(p.rotation);
        if (i < ps.tints.size()) h.Add(ps.tints[i]);
        float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        // A square of side s turned by any angle stays within 0.707 s of its centre; 0.75 covers
        // that, and 2 pixels are added. Size 0.4 at 100 pixels a unit gives 0.4 x 100 x 0.75 + 2 =
        // 32.
        float r = std::fabs(p.size * Lerp(1.0f, shrink, t)) * ppu_ * 0.75f + 2;
        float x = cx_ + (p.position.x - camX_) * ppu_, y = cy_ - (p.position.y - camY_) * ppu_;
        // NaN and far-off positions fail these tests and are left out, since the int conversions
        // below need values in range.
        if (!(r < 1e5f) || !(std::fabs(x) < 1e6f) || !(std::fabs(y) < 1e6f)) continue;
        int ix = int(std::floor(x - r)), iy = int(std::floor(y - r));
        damage_.Mark(&p, h.h, {ix, iy, int(std::ceil(x + r)) - ix, int(std::ceil(y + r)) - iy});
    }
}

// The box has to reach at least as far as what the Add methods paint, or a moved item would leave
// pixels behind; too large a box just costs repainting. An empty rectangle stands for an item that
// draws nothing.
PixelRect SceneRenderer::Box(const DrawItem& item, const Frame& f) {
    constexpr float kPad = 2;  // soft edges and rounding
    const PixelRect everything{-(1 << 20), -(1 << 20), 1 << 21, 1 << 21};
    auto spriteBox = [&](const std::string& path, int hint) {
        int id = sprites_.Find(path, hint);
        if (id < 0) return PixelRect{};
        Vec2 size = sprites_.size(id);
        // Sprites are centred on their object, so half the size lies each way. Clipped and filled
        // sprites use this full box though they may paint just a part of it.
        return BoxOf(f, -size.x / 2, -size.y / 2, size.x / 2, size.y / 2, kPad);
    };
    switch (item.kind) {
        case DrawKind::Sprite: {
            auto* s = static_cast<const SpriteRenderer*>(item.component);
            return spriteBox(s->sprite, s->textureCache);
        }
        case DrawKind::Toolkit: {
            auto* s = static_cast<const ToolkitSprite*>(item.component);
            if (s->tiled)
                return BoxOf(f, -s->dimensions.x / 2, -s->dimensions.y / 2, s->dimensions.x / 2,
                             s->dimensions.y / 2, kPad);
            return spriteBox(s->sprite, s->textureCache);
        }
        case DrawKind::Clipped: {
            auto* s = static_cast<const ClippedSprite*>(item.component);
            return spriteBox(s->sprite, s->textureCache);
        }
        case DrawKind::Image: {
            auto* s = static_cast<const UIImage*>(item.component);
            return spriteBox(s->sprite, s->textureCache);
        }
        case DrawKind::RawImage: {
            auto* s = static_cast<const RawImage*>(item.component);
            return BoxOf(f, -s->size.x / 2, -s->size.y / 2, s->size.x / 2, s->size.y / 2, kPad);
        }
        case DrawKind::Text: {
            // The label's pictures sit within its width and lines around the object.
            auto* t = static_cast<const TextLabel*>(item.component);
            float rs = Length(f.ayx, f.ayy);
            if (rs <= 0 || t->size <= 0) return PixelRect{};
            int align = t->align == "left" ? -1 : t->align == "right" ? 1 : 0;
            // Kept to at least one pixel, so a thin outline does not vanish: 0.04 units at 10
            // pixels a unit is 0.4, which rounds to 0 and is raised to 1. Size, outline and
            // alignment match those in AddText, so both ask for the same picture.
            int outlinePx = t->outline > 0 ? std::max(1, int(std::lround(t->outline * rs))) : 0;
            const TextPicture* pic = text_.Get(t->text, t->font, t->bold, t->size * rs, outlinePx, align);
            if (!pic || !pic->fill.valid()) return PixelRect{};
            float w = float(pic->fill.width) / rs, hgt = float(pic->fill.height) / rs;
            float o = float(pic->outlinePx) / rs;
            float left = align < 0 ? 0 : align > 0 ? -w : -w / 2;
            float reach = hgt + t->size + o;  // generous: lines grow both ways from the capitals
            return BoxOf(f, left - o, -reach, left + w + o, reach, kPad);
        }
        case DrawKind::Mesh: {
            // Where the painter puts it: every vertex, as DrawMesh places them, and the outline.
            const SceneObject& o = item.component->object();
            const MeshFilter* mf = o.GetComponent<MeshFilter>();
            if (!mf || mf->mesh.vertices.empty()) return PixelRect{};
            Vec3 p = o.TransformPoint({0, 0, 0});
            Vec3 z = o.TransformPoint({0, 0, 1}) - p;
            // The frame holds the local x and y axes; a mesh has depth too, so this is how far a
            // step along local z moves on screen, in pixels.
            float zx = z.x * ppu_, zy = -z.y * ppu_;
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (const Vec3& v : mf->mesh.vertices) {
                float x = f.ox + f.axx * v.x + f.ayx * v.y + zx * v.z,
                      y = f.oy + f.axy * v.x + f.ayy * v.y + zy * v.z;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
                maxY = std::max(maxY, y);
            }
            float pad = kOutlineUnits * ppu_ + 2 + kPad;
            if (!(maxX - minX < 1e6f) || !(maxY - minY < 1e6f)) return everything;
            int ix = int(std::floor(minX - pad)), iy = int(std::floor(minY - pad));
            return {ix, iy, int(std::ceil(maxX + pad)) - ix, int(std::ceil(maxY + pad)) - iy};
        }
        case DrawKind::Particles: {
            auto* ps = static_cast<const ParticleSystem*>(item.component);
            int id = sprites_.Find(ps->sprite);
            if (id < 0) return PixelRect{};
            float shrink = ps->startSize > 0 ? ps->endSize / ps->startSize : 1.0f;
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (const Particle& p : ps->particles) {
                float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
                float r = std::fabs(p.size * Lerp(1.0f, shrink, t)) * ppu_ * 0.75f + kPad;
                float x = cx_ + (p.position.x - camX_) * ppu_, y = cy_ - (p.position.y - camY_) * ppu_;
                minX = std::min(minX, x - r), maxX = std::max(maxX, x + r);
                minY = std::min(minY, y - r), maxY = std::max(maxY, y + r);
            }
            if (!(maxX >= minX) || !(maxX - minX < 1e6f) || !(maxY - minY < 1e6f))
                return minX > maxX ? PixelRect{} : everything;
            int ix = int(std::floor(minX)), iy = int(std::floor(minY));
            return {ix, iy, int(std::ceil(maxX)) - ix, int(std::ceil(maxY)) - iy};
        }
    }
    return everything;
}

// Stores the scale and centre that placing and measuring depend on, so it runs before any item is
// looked at. The viewport counts y from the bottom and the canvas from the top: with H 600, vy 50
// and vh 400 the centre is at 600 - (50 + 200) = 350.
void SceneRenderer::Aim(const Engine& engine, int H, float& vx, float& vy, float& vw, float& vh) {
    const Camera& cam = const_cast<Engine&>(engine).camera();
    cam.viewport(vx, vy, vw, vh);
    ppu_ = cam.pixelsPerUnit();
    cx_ = vx + vw * 0.5f;
    cy_ = float(H) - (vy + vh * 0.5f);
    camX_ = cam.position.x, camY_ = cam.position.y;
}

void SceneRenderer::Warm(const Engine& engine, int height) {
    // The same look-ups the first frame's damage pass makes: pictures read or made, and text
    // rendered, now instead of then.
    sprites_.BeginFrame();
    float vx, vy, vw, vh;
    Aim(engine, height, vx, vy, vw, vh);
    list_.Build(engine);
    for (const DrawItem& it : list_.items()) {
        Frame f = ObjectFrame(it.component->object());
        // The result is dropped; what counts is that the look-ups inside leave their pictures in
        // the caches. Particles skip Box, which reads their positions and asks for no picture.
        Signature(it, f);
        if (it.kind != DrawKind::Particles) Box(it, f);
    }
}

void SceneRenderer::Draw(const Engine& engine, Canvas& canvas, bool exact) {
    cpu_.SetCanvas(&canvas);
    Draw(engine, cpu_, canvas.width(), canvas.height(), exact);
}

void SceneRenderer::Draw(const Engine& engine, Painter& painter, int W, int H, bool exact) {
    ++frame_;
    sprites_.BeginFrame(exact);
    float vx, vy, vw, vh;
    Aim(engine, H, vx, vy, vw, vh);

    PixelRect view{int(std::lround(vx)), int(std::lround(float(H) - vy - vh)), int(std::lround(vw)),
                   int(std::lround(vh))};
    bool letterbox = view.x > 0 || view.y > 0 || view.w < W || view.h < H;
    list_.Build(engine);

    // The whole frame is painted again when the picture's size or the camera changed.
    Hash key;
    key.Add(W);
    key.Add(H);
    key.Add(view);
    key.Add(ppu_);
    key.Add(cx_);
    key.Add(cy_);
    key.Add(camX_);
    key.Add(camY_);
    bool whole = exact || !partial_ || key.h != lastFrameKey_;
    damage_.Begin();
    for (const DrawItem& it : list_.items()) {
        Frame f = ObjectFrame(it.component->object());
        damage_.Mark(it.component, Signature(it, f),
                     it.kind == DrawKind::Particles ? PixelRect{} : Box(it, f));
        // Particles spread over the view: each is a thing of its own, so a few rising bubbles
        // redraw a few small places.
        if (it.kind == DrawKind::Particles) MarkParticles(*static_cast<const ParticleSystem*>(it.component));
    }
    changed_ = damage_.Finish(whole, view);
    wholeCanvas_ = whole;
    // Asked before BuildAll, because AddParticles and AddMesh go by it to decide whether to add
    // triangles.
    triangles_ = painter.wantsMeshTriangles();
    BuildAll(W, H, view, letterbox);
    changed_ = painter.Paint(commands_, damage_, changed_, whole);
    lastFrameKey_ = key.h;
    // Pictures of raw images that are gone.
    for (auto it = raw_.begin(); it != raw_.end();)
        it = frame_ - it->second.lastFrame > 2 ? raw_.erase(it) : std::next(it);
}

// The full list is built each frame, whatever has changed; the damage tells the painter where it
// matters. Commands go in from back to front: bars, backdrop, then the items in list order.
void SceneRenderer::BuildAll(int W, int H, const PixelRect& view, bool letterbox) {
    commands_.Clear();
    commands_.width = W, commands_.height = H;
    view_ = view;
    if (letterbox) {
        DrawCommand& c = commands_.Add(DrawOp::Rect, {0, 0, W, H});
        c.rect = {0, 0, W, H}, c.color = kLetterboxColor, c.bars = true;
    }
    if (!CoversView(view)) {
        DrawCommand& c = commands_.Add(DrawOp::Rect, view);
        c.rect = view, c.color = kBackdropColor;
    }
    drawn_ = 0;
    for (const DrawItem& it : list_.items()) {
        AddOne(it);
        ++drawn_;
    }
}

bool SceneRenderer::CoversView(const PixelRect& view) {
    // Most scenes start with an opaque background over the whole view: no backdrop under it.
    if (list_.items().empty() || list_.items().front().kind != DrawKind::Sprite) return false;
    auto* s = static_cast<const SpriteRenderer*>(list_.items().front().component);
    Material* mat = s->sharedMaterial();
    if (s->color.a < 1 || (mat && (mat->mainTextureOffset.x != 0 || mat->mainTextureOffset.y != 0)))
        return false;
    Frame f = ObjectFrame(s->object());
    // The half sizes below hold only for an upright picture, so a turned or slanted one is ruled
    // out.
    if (std::fabs(f.axy) > 1e-4f || std::fabs(f.ayx) > 1e-4f) return false;
    int id = sprites_.Find(s->sprite, s->textureCache);
    if (id < 0) return false;
    float rs = 0;
    const Raster* img = sprites_.Get(id, std::max(std::fabs(f.axx), std::fabs(f.ayy)), rs);
    if (!img || !sprites_.Opaque(id, img)) return false;
    Vec2 size = sprites_.size(id);
    // One pixel less on each side, as the picture is drawn with soft edges. A width of 8 units at
    // 100 pixels gives 400 - 1 = 399: centred on 400 it covers 1 to 799, which is not enough for a
    // view of 800.
    float hw = std::fabs(f.axx) * size.x / 2 - 1, hh = std::fabs(f.ayy) * size.y / 2 - 1;
    return f.ox - hw <= float(view.x) && f.ox + hw >= float(view.x + view.w) && f.oy - hh <= float(view.y) &&
           f.oy + hh >= float(view.y + view.h);
}

namespace {

// Packs the four channels with alpha in the top byte, scaling so that 256 becomes 255 and 128
// stays 128. Nothing is multiplied by alpha here: the channels go in as the tint holds them.
std::uint32_t Premultiplied(Tint t) {
    auto c = [](int v) { return std::uint32_t(std::min(255, (v * 255 + 128) / 256)); };
    return c(t.a) << 24 | c(t.r) << 16 | c(t.g) << 8 | c(t.b);
}

// The two triangles of `src` (a whole picture) through `m`, as painters without the
// compositor draw a quad.
void QuadTriangles(const SourceRect& src, const Affine2& m, std::uint32_t color, std::vector<DrawVertex>& v,
                   std::vector<std::uint32_t>& idx) {
    auto at = [&](float u, float w) {
        v.push_back({m.ox + u * m.ux + w * m.vx, m.oy + u * m.uy + w * m.vy, u, w, color});
    };
    // Counted in the shared vertex list, so the six indices point at the four corners added next;
    // the two triangles share the diagonal from corner 0 to corner 2.
    auto base = std::uint32_t(v.size());
    // A texel further out all round: the soft edge the compositor gives a particle.
    at(src.x0 - 1, src.y0 - 1), at(src.x1 + 1, src.y0 - 1), at(src.x1 + 1, src.y1 + 1),
        at(src.x0 - 1, src.y1 + 1);
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
}

}  // namespace

// Keeps the address of the raster, not a copy, so the picture has to stay in place until the
// painter has run.
void SceneRenderer::AddQuad(const Raster& img, const SourceRect& src, const Affine2& m, Tint tint, bool soft,
                            const void* still, std::uint64_t version, DrawOp op) {
    DrawCommand& c = commands_.Add(op, view_);
    c.picture = &img;
    c.version = version;
    c.src = src;
    c.map = m;
    c.tint = tint;
    c.softEdges = soft;
    c.still = still;
}

// Turns one item into commands, or into none when its picture is missing, empty or too small to
// see. Dimming goes to sprites, raw images and text; meshes and particles are added with their own
// colours.
void SceneRenderer::AddOne(const DrawItem& item) {
    const SceneObject& o = item.component->object();
    Frame f = ObjectFrame(o);
    const Button* b = ButtonOf(&o);
    float dim = b && !b->interactable() ? kDim : 1.0f;
    switch (item.kind) {
        case DrawKind::Sprite: {
            auto* s = static_cast<const SpriteRenderer*>(item.component);
            Material* m = s->sharedMaterial();
            AddSprite(s, const_cast<int&>(s->textureCache), s->sprite, f, Dimmed(s->color, dim), s->flipX,
                      m && (m->mainTextureOffset.x != 0 || m->mainTextureOffset.y != 0)
                          ? &m->mainTextureOffset
                          : nullptr);
            break;
        }
        case DrawKind::Toolkit: {
            auto* s = static_cast<const ToolkitSprite*>(item.component);
            if (s->tiled)
                AddTiled(const_cast<int&>(s->textureCache), s->sprite, f, Dimmed(s->color, dim),
                         s->dimensions.x, s->dimensions.y);
            else
                AddSprite(s, const_cast<int&>(s->textureCache), s->sprite, f, Dimmed(s->color, dim), false,
                          nullptr);
            break;
        }
        case DrawKind::Clipped:
        case DrawKind::Image: {
            // Both draw a part of their sprite: a clip rectangle, or the left part a fill leaves.
            const std::string* path;
            int* cache;
            Color col;
            ClipRect r;
            if (item.kind == DrawKind::Clipped) {
                auto* s = static_cast<const ClippedSprite*>(item.component);
                path = &s->sprite, cache = &const_cast<int&>(s->textureCache), col = s->color,
                r = s->clipRect;
            } else {
                auto* s = static_cast<const UIImage*>(item.component);
                path = &s->sprite, cache = &const_cast<int&>(s->textureCache), col = s->color;
                // A fill amount of 0.25 keeps the left quarter over the full height.
                r = {0, 0, s->fillAmount(), 1};
            }
            *cache = sprites_.Find(*path, *cache);
            if (*cache < 0) break;
            Vec2 size = sprites_.size(*cache);
            float need = std::max(Length(f.axx, f.axy), Length(f.ayx, f.ayy));
            if (need * std::max(size.x, size.y) < 0.5f) break;
            float rs = 0;
            const Raster* img = sprites_.Get(*cache, need, rs);
            if (!img) break;
            // Clips reaching past the sprite are cut to it; one wholly outside ends up with no
            // width or height and is skipped.
            float x0 = std::clamp(r.x, 0.0f, 1.0f), x1 = std::clamp(r.x + r.width, 0.0f, 1.0f);
            float y0 = std::clamp(r.y, 0.0f, 1.0f), y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
            if (x1 <= x0 || y1 <= y0) break;
            float W = float(img->width), Hh = float(img->height);
            // The clip counts y from the bottom, the raster's rows from the top. In a raster of
            // 100 rows a clip with y 0.5 and height 0.25 takes rows 25 to 50. Edges are rounded to
            // whole texels.
            SourceRect src{std::round(x0 * W), std::round((1 - y1) * Hh), std::round(x1 * W),
                           std::round((1 - y0) * Hh)};
            float rsx = W / size.x, rsy = Hh / size.y;
            // The position comes from the rounded texels, not from the clip itself, so the part
            // sits exactly where it would in the whole picture.
            AddQuad(*img, src, Map(f, -size.x / 2 + src.x0 / rsx, size.y / 2 - src.y0 / rsy, src, rsx, rsy),
                    Dimmed(col, dim), false);
            break;
        }
        case DrawKind::RawImage: {
            auto* s = static_cast<const RawImage*>(item.component);
            AddRaw(*s, f, Dimmed(s->color, dim));
            break;
        }
        case DrawKind::Text:
            AddText(*static_cast<const TextLabel*>(item.component), f, dim);
            break;
        case DrawKind::Mesh:
            AddMesh(o, *static_cast<const MeshRenderer*>(item.component), f);
            break;
        case DrawKind::Particles:
            AddParticles(*static_cast<const ParticleSystem*>(item.component));
            break;
    }
}

void SceneRenderer::AddSprite(const void* owner, int& cache, const std::string& path, const Frame& f,
                              Tint tint, bool flip, const Vec2* offset) {
    cache = sprites_.Find(path, cache);
    if (cache < 0) return;
    Vec2 size = sprites_.size(cache);
    float need = std::max(Length(f.axx, f.axy), Length(f.ayx, f.ayy));
    if (need * std::max(size.x, size.y) < 0.5f) return;  // scaled to nothing (a popup before it opens)
    float rs = 0;
    const Raster* img = sprites_.Get(cache, need, rs);
    if (!img) return;
    Frame g = f;
    // Turning the x axis round mirrors the picture in place, as it is centred on the object.
    if (flip) g.axx = -g.axx, g.axy = -g.axy;
    float W = float(img->width), H = float(img->height);
    float rsx = W / size.x, rsy = H / size.y;
    if (!offset) {
        SourceRect src{0, 0, W, H};
        AddQuad(*img, src, Map(g, -size.x / 2, size.y / 2, src, rsx, rsy), tint, true, owner);
        return;
    }
    // A scrolling material: the picture wraps round, drawn as up to four cells split at the seam.
    float fx = offset->x - std::floor(offset->x), fy = offset->y - std::floor(offset->y);
    // Just the fraction of the offset counts: -0.25 gives 0.75, which is texel 150 of 200. The
    // remainder catches a fraction that rounds up to the full width, such as 0.999 x 200, and
    // makes it 0.
    int sx = int(std::lround(fx * W)) % int(W), sy = int(std::lround(fy * H)) % int(H);
    struct Span {
        float tex0, tex1, at;
    };
    // With W 200 and sx 50, texels 50 to 200 go at 0 and texels 0 to 50 at 150. An axis that is
    // not moved has one empty span, passed over below.
    Span cols[2] = {{float(sx), W, 0}, {0, float(sx), W - float(sx)}};
    // Texture v runs upwards: an offset moves rows from the bottom to the top.
    Span rows[2] = {{0, H - float(sy), float(sy)}, {H - float(sy), H, 0}};
    for (const Span& col : cols) {
        if (col.tex1 <= col.tex0) continue;
        for (const Span& row : rows) {
            if (row.tex1 <= row.tex0) continue;
            SourceRect src{col.tex0, row.tex0, col.tex1, row.tex1};
            // Hard edges, as soft ones would let the background through along the seams.
            AddQuad(*img, src, Map(g, -size.x / 2 + col.at / rsx, size.y / 2 - row.at / rsy, src, rsx, rsy),
                    tint, false);
        }
    }
}

void SceneRenderer::AddTiled(int& cache, const std::string& path, const Frame& f, Tint tint, float dx,
                             float dy) {
    cache = sprites_.Find(path, cache);
    if (cache < 0 || dx <= 0 || dy <= 0) return;
    Vec2 size = sprites_.size(cache);
    float need = std::max(Length(f.axx, f.axy), Length(f.ayx, f.ayy));
    if (need * std::max(size.x, size.y) < 0.5f) return;
    float rs = 0;
    const Raster* img = sprites_.Get(cache, need, rs);
    if (!img) return;
    float W = float(img->width), H = float(img->height);
    float rsx = W / size.x, rsy = H / size.y;
    // The small allowance keeps rounding noise from adding a sliver: 3.0005 tiles count as 3, and
    // 3.2 as 4.
    int nx = int(std::ceil(dx / size.x - 1e-3f)), ny = int(std::ceil(dy / size.y - 1e-3f));
    if (long(nx) * ny > 20000) return;  // a content slip, not a picture
    // Tiles run from the top-left corner; the last column and row are cut to fit.
    for (int j = 0; j < ny; ++j) {
        float top = dy / 2 - float(j) * size.y;
        // What is left above the bottom edge, if less than a tile: a height of 2.5 with tiles of 1
        // has tops at 1.25, 0.25 and -0.75, and the last tile is 0.5 high.
        float h = std::min(size.y, top + dy / 2);
        for (int i = 0; i < nx; ++i) {
            float left = -dx / 2 + float(i) * size.x;
            float w = std::min(size.x, dx / 2 - left);
            SourceRect src{0, 0, std::round(w * rsx), std::round(h * rsy)};
            if (src.x1 <= 0 || src.y1 <= 0) continue;
            AddQuad(*img, src, Map(f, left, top, src, rsx, rsy), tint, false);
        }
    }
}

void SceneRenderer::AddParticles(const ParticleSystem& ps) {
    int id = sprites_.Find(ps.sprite);
    if (id < 0) return;
    Vec2 size = sprites_.size(id);
    float extent = std::max(size.x, size.y);
    // One picture per system, sized for its largest particles (sizes vary by 30 %), so the
    // cache keeps a single size however the particles change.
    float shrink = ps.startSize > 0 ? ps.endSize / ps.startSize : 1.0f;
    float biggest = ps.startSize * 1.3f * std::max(1.0f, shrink);
    float rs = 0;
    const Raster* img = sprites_.Get(id, ppu_ * biggest / extent, rs);
    if (!img) return;
    float W = float(img->width), H = float(img->height);
    SourceRect src{0, 0, W, H};
    auto& quads = commands_.quads();
    auto first = std::uint32_t(quads.size());
    auto firstVertex = std::uint32_t(commands_.vertices().size()),
         firstIndex = std::uint32_t(commands_.indices().size());
    for (std::size_t i = 0; i < ps.particles.size(); ++i) {
        const Particle& p = ps.particles[i];
        float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        // Scale from sprite units to world units: size 0.4 halfway to a shrink of 0.5 is 0.4 x
        // 0.75 = 0.3, and for a sprite 2 units long k is 0.15.
        float k = p.size * Lerp(1.0f, shrink, t) / extent;
        if (k <= 0) continue;
        Color col = Lerp(ps.startColor, ps.endColor, t);
        if (!ps.palette.empty() && i < ps.tints.size()) {
            // A tint index past the palette takes its last colour; a particle without a tint keeps
            // the system's colour.
            const Color& pc = ps.palette[std::min<std::size_t>(ps.tints[i], ps.palette.size() - 1)];
            col = {col.r * pc.r, col.g * pc.g, col.b * pc.b, col.a * pc.a};
        }
        if (col.a <= 0) continue;
        float r = p.rotation * kDeg2Rad, cs = sw::Cos(r) * k * ppu_, sn = sw::Sin(r) * k * ppu_;
        // Particle positions are taken as world positions: the camera is applied directly and the
        // object's transform is not. The axes are those of a turn by r, with y negated for the
        // canvas.
        Frame f{cx_ + (p.position.x - camX_) * ppu_, cy_ - (p.position.y - camY_) * ppu_, cs, -sn, -sn, -cs};
        DrawQuad q{src, Map(f, -size.x / 2, size.y / 2, src, W / size.x, H / size.y),
                   Tint::FromColor(col.r, col.g, col.b, col.a)};
        quads.push_back(q);
        if (triangles_)
            QuadTriangles(q.src, q.map, Premultiplied(q.tint), commands_.vertices(), commands_.indices());
    }
    if (quads.size() == first) return;
    // QuadTriangles numbered the corners from the start of the shared list; a command's indices
    // count from its own first vertex. With firstVertex 8, the indices 8, 9, 10 become 0, 1, 2.
    for (std::uint32_t i = firstIndex; i < commands_.indices().size(); ++i)
        commands_.indices()[i] -= firstVertex;
    DrawCommand& c = commands_.Add(DrawOp::Triangles, view_);
    c.picture = img;
    c.firstQuad = first, c.quadCount = std::uint32_t(quads.size()) - first;
    c.firstVertex = firstVertex, c.vertexCount = std::uint32_t(commands_.vertices().size()) - firstVertex;
    c.firstIndex = firstIndex, c.indexCount = std::uint32_t(commands_.indices().size()) - firstIndex;
}

void SceneRenderer::AddText(const TextLabel& t, const Frame& f, float dim) {
    float rs = Length(f.ayx, f.ayy);  // pixels per local unit, upwards
    if (rs <= 0 || t.size <= 0) return;
    int align = t.align == "left" ? -1 : t.align == "right" ? 1 : 0;
    int outlinePx = t.outline > 0 ? std::max(1, int(std::lround(t.outline * rs))) : 0;
    const TextPicture* pic = text_.Get(t.text, t.font, t.bold, t.size * rs, outlinePx, align);
    if (!pic || !pic->fill.valid()) return;
    float w = float(pic->fill.width) / rs;
    float left = align < 0 ? 0 : align > 0 ? -w : -w / 2;
    // Worked out from the height: 90 pixels with a line skip of 30 are 3 lines.
    int lines =
        pic->lineSkip > 0 ? std::max(1, int(std::lround(float(pic->fill.height) / float(pic->lineSkip)))) : 1;
    // The first line's capitals sit centred on the object; more lines grow evenly both ways.
    float top = -t.size / 2 + float(pic->ascent) / rs + float(lines - 1) * float(pic->lineSkip) / (2 * rs);
    // The outline goes first so that the fill lies on top, and starts outlinePx further left and
    // up.
    if (pic->outline.valid()) {
        float o = float(pic->outlinePx) / rs;
        SourceRect src{0, 0, float(pic->outline.width), float(pic->outline.height)};
        // Its alpha is multiplied by the text's own below, so the outline fades together with the
        // letters.
        Color oc = t.outlineColor;
        AddQuad(pic->outline, src, Map(f, left - o, top + o, src, rs, rs),
                Tint::FromColor(oc.r * dim, oc.g * dim, oc.b * dim, oc.a * t.color.a), true, nullptr, 0,
                DrawOp::Text);
    }
    SourceRect src{0, 0, float(pic->fill.width), float(pic->fill.height)};
    AddQuad(pic->fill, src, Map(f, left, top, src, rs, rs), Dimmed(t.color, dim), true, nullptr, 0,
            DrawOp::Text);
}

void SceneRenderer::AddRaw(const RawImage& r, const Frame& f, Tint tint) {
    const Image* img = r.picture().get();
    if (r.size.x <= 0 || r.size.y <= 0) return;
    RawSlot& slot = raw_[&r];
    // Converted again just when the component shows another image or its version has moved; other
    // frames reuse the raster in the slot.
    if (slot.image != img || slot.version != r.version) {
        ImageToRaster(*img, slot.raster);
        slot.image = img;
        slot.version = r.version;
        // The raster's address stays the same when it is refilled, so the number tells the painter
        // of new pixels. One counter serves all slots, so a slot dropped and made again gets a
        // fresh number.
        slot.generation = ++rawMade_;
    }
    // Draw erases slots not stamped for more than two frames: last stamped in frame 10, a slot
    // goes in frame 13.
    slot.lastFrame = frame_;
    float W = float(slot.raster.width), H = float(slot.raster.height);
    SourceRect src{0, 0, W, H};
    AddQuad(slot.raster, src, Map(f, -r.size.x / 2, r.size.y / 2, src, W / r.size.x, H / r.size.y), tint,
            false, nullptr, slot.generation);
}

void SceneRenderer::AddMesh(const SceneObject& o, const MeshRenderer& m, const Frame& f) {
    const MeshFilter* mf = o.GetComponent<MeshFilter>();
    if (!mf) return;
    Vec3 p = o.TransformPoint({0, 0, 0});
    // How much the local x and y axes go into depth, in world units, while the screen parts beside
    // them in the command are pixels.
    float zx = o.TransformPoint({1, 0, 0}).z - p.z, zy = o.TransformPoint({0, 1, 0}).z - p.z;
    Vec3 z = o.TransformPoint({0, 0, 1}) - p;
    DrawCommand& c = commands_.Add(DrawOp::Triangles, view_);
    c.mesh = &mf->mesh;
    c.at.ox = f.ox, c.at.oy = f.oy;
    c.at.ax = {f.axx, f.axy, zx};
    c.at.ay = {f.ayx, f.ayy, zy};
    c.at.az = {z.x * ppu_, -z.y * ppu_, z.z};
    c.at.rotation = o.rotation();
    c.base = m.color;
    c.gloss = m.gloss;
    c.outlinePx = kOutlineUnits * ppu_;
    // Comes last because it is handed the command with its mesh, placement and colours filled in.
    if (triangles_) meshTriangles_.Add(c, commands_);
}

}  // namespace sw

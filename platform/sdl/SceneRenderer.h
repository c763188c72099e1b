#pragma once
// Turns a frame of the current scene into draw commands for a painter: every visible sprite,
// toolkit sprite, clipped sprite, UI image, raw image, text label, mesh and particle system,
// in the order of platform/render/DrawList.h, inside the camera's letterboxed viewport. The
// only place that knows the drawable kinds; also works out what changed since the last list.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Canvas.h"
#include "platform/render/CpuPainter.h"
#include "platform/render/DamageTracker.h"
#include "platform/render/DrawCommandList.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshTriangles.h"
#include "platform/render/Painter.h"

namespace sw {

class Engine;
class SceneObject;
class SpriteCache;
class TextCache;
struct Image;

constexpr std::uint32_t kLetterboxColor = 0xFF120E1Cu;
constexpr std::uint32_t kBackdropColor = 0xFFDDF3FFu;

class SceneRenderer {
public:
    SceneRenderer(SpriteCache& sprites, TextCache& text) : sprites_(sprites), text_(text) {}
    // Builds the frame's list for a `width` x `height` picture and has `painter` paint it.
    // `exact`: every sprite at its exact size this frame, however long that takes (screenshots).
    void Draw(const Engine& engine, Painter& painter, int width, int height, bool exact = false);
    // The same with the compositor, into `canvas`.
    void Draw(const Engine& engine, Canvas& canvas, bool exact = false);
    // The list the last Draw painted.
    const DrawCommandList& commands() const { return commands_; }
    // Looks every visible sprite up without drawing (headless frames): bad files are still
    // reported when they first appear.
    void Resolve(const Engine& engine);
    // A scene was just loaded: its pictures and texts are looked up (made, read or rendered)
    // in the load's frame, so the scene's first frame only draws.
    void Warm(const Engine& engine, int height);
    int itemsDrawn() const { return drawn_; }
    // Only what changed since the last Draw is drawn again (the rest of the canvas is kept);
    // `false` redraws everything every frame (what the partial frames are checked against).
    void SetPartialFrames(bool on) { partial_ = on; }
    // After Draw: whether anything on the picture changed, and where (the whole picture when
    // the letterbox was drawn too).
    bool changed() const { return changed_; }
    const PixelRect* damage() const { return damage_.parts(); }
    int damageCount() const { return damage_.count(); }
    bool wholeCanvas() const { return wholeCanvas_; }
    // The next Draw draws and reports the whole canvas (the window lost its picture).
    void Invalidate() { lastFrameKey_ = 0; }

    // Screen pixels (y down) per local unit of an object, after the press of a held button.
    struct Frame {
        float ox, oy, axx, axy, ayx, ayy;
    };

private:
    Frame ObjectFrame(const SceneObject& o) const;
    void Aim(const Engine& engine, int canvasHeight, float& vx, float& vy, float& vw, float& vh);
    bool CoversView(const PixelRect& view);
    void BuildAll(int width, int height, const PixelRect& view, bool letterbox);
    std::uint64_t Signature(const DrawItem& item, const Frame& f) const;
    PixelRect Box(const DrawItem& item, const Frame& f);
    void MarkParticles(const class ParticleSystem& ps);
    void AddSprite(const void* owner, int& cache, const std::string& path, const Frame& f, Tint tint,
                   bool flip, const Vec2* offset);
    void AddOne(const DrawItem& item);
    void AddQuad(const Raster& img, const SourceRect& src, const Affine2& m, Tint tint, bool soft,
                 const void* still = nullptr, std::uint64_t version = 0, DrawOp op = DrawOp::Quad);
    void AddTiled(int& cache, const std::string& path, const Frame& f, Tint tint, float dx, float dy);
    void AddParticles(const class ParticleSystem& ps);
    void AddText(const class TextLabel& t, const Frame& f, float dim);
    void AddRaw(const class RawImage& r, const Frame& f, Tint tint);
    void AddMesh(const SceneObject& o, const class MeshRenderer& m, const Frame& f);

    SpriteCache& sprites_;
    TextCache& text_;
    DrawList list_;
    DrawCommandList commands_;
    CpuPainter cpu_;  // for Draw into a canvas
    PixelRect view_;
    bool triangles_ = false;  // the painter wants meshes as triangles
    struct RawSlot {
        const Image* image = nullptr;
        int version = -1;
        Raster raster;
        int lastFrame = 0;
        std::uint64_t generation = 0;
    };
    std::uint64_t rawMade_ = 0;
    MeshTriangles meshTriangles_;
    std::unordered_map<const void*, RawSlot> raw_;
    int frame_ = 0;
    float ppu_ = 80, cx_ = 0, cy_ = 0, camX_ = 0, camY_ = 0;
    int drawn_ = 0;
    DamageTracker damage_;
    bool partial_ = true, changed_ = false, wholeCanvas_ = false;
    std::uint64_t lastFrameKey_ = 0;
};

}  // namespace sw

#include "platform/render/CpuPainter.h"

#include "platform/Image.h"

namespace sw {

bool CpuPainter::Paint(const DrawCommandList& list, DamageTracker& damage, bool changed, bool whole) {
    Canvas& c = *canvas_;
    drawCalls_ = 0;
    uploaded_ = 0;
    c.SetClip({0, 0, c.width(), c.height()});
    if (changed && !whole)
        c.SetDamage(damage.parts(), damage.count());
    else if (!changed)
        c.SetDamage(nullptr, 0);
    // Every command is still carried out when little or nothing is drawn, so the caches see
    // each one every frame just as in a whole redraw (a still sprite's picture comes on time).
    PaintAll(list, whole);
    c.ClearDamage();
    if (!whole && !still_.madeThisFrame().empty()) {
        // A still sprite's picture was made while painting: it stands where the sprite was
        // drawn directly until now, with pixels that may differ in their last bit. Its place is
        // painted again, as a whole redraw would paint it; nothing else changed.
        for (const PixelRect& r : still_.madeThisFrame()) damage.Extend(r);
        changed = true;
        c.SetClip({0, 0, c.width(), c.height()});
        // The parts stay disjoint and take in the first pass's, which paint the same again.
        c.SetDamage(damage.parts(), damage.count());
        PaintAll(list, false);
        c.ClearDamage();
    }
    still_.EndFrame();
    return changed;
}

void CpuPainter::PaintAll(const DrawCommandList& list, bool whole) {
    for (const DrawCommand& cmd : list.commands()) PaintOne(list, cmd, whole);
}

void CpuPainter::PaintOne(const DrawCommandList& list, const DrawCommand& cmd, bool whole) {
    Canvas& c = *canvas_;
    ++drawCalls_;
    switch (cmd.op) {
        case DrawOp::Rect:
            if (cmd.bars) {
                if (whole) c.Clear(cmd.color);
                return;
            }
            c.SetClip(cmd.clip);
            c.FillRect(cmd.rect, cmd.color);
            return;
        case DrawOp::Quad:
            c.SetClip(cmd.clip);
            if (!cmd.still)
                c.DrawImage(*cmd.picture, cmd.src, cmd.map, cmd.tint, cmd.softEdges);
            else if (Canvas::TexelForTexel(cmd.src, cmd.map))
                c.DrawImage(*cmd.picture, cmd.src, cmd.map, cmd.tint, true);
            else
                still_.Draw(c, cmd.still, *cmd.picture, cmd.src, cmd.map, cmd.tint);
            return;
        case DrawOp::Text:
            c.SetClip(cmd.clip);
            c.DrawImage(*cmd.picture, cmd.src, cmd.map, cmd.tint, true);
            return;
        case DrawOp::Triangles:
            c.SetClip(cmd.clip);
            if (cmd.mesh) {
                mesh_.Paint(c, *cmd.mesh, cmd.at, cmd.base, cmd.gloss, cmd.outlinePx);
                return;
            }
            // The compositor samples each quad of the triangles, edges softened.
            for (std::uint32_t i = 0; i < cmd.quadCount; ++i) {
                const DrawQuad& q = list.quads()[cmd.firstQuad + i];
                c.DrawImage(*cmd.picture, q.src, q.map, q.tint, true);
            }
            return;
    }
}

bool CpuPainter::ReadBack(Image& out) {
    if (!canvas_) return false;
    const Raster& r = canvas_->target();
    out.width = r.width;
    out.height = r.height;
    out.rgba.resize(r.pixels.size() * 4);
    std::uint8_t* d = out.rgba.data();
    for (std::uint32_t p : r.pixels) {
        *d++ = std::uint8_t(p >> 16);
        *d++ = std::uint8_t(p >> 8);
        *d++ = std::uint8_t(p);
        *d++ = 255;
    }
    return true;
}

}  // namespace sw

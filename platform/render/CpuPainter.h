#pragma once
// Paints draw commands with the software compositor into a canvas, only inside the damage of
// a partial frame. Turned sprites that hold still are resampled once and copied after.
#include "platform/render/Canvas.h"
#include "platform/render/MeshPainter.h"
#include "platform/render/Painter.h"
#include "platform/render/StillPictureCache.h"

namespace sw {

class CpuPainter : public Painter {
public:
    void SetCanvas(Canvas* canvas) { canvas_ = canvas; }
    Canvas* canvas() const { return canvas_; }
    bool Paint(const DrawCommandList& list, DamageTracker& damage, bool changed, bool whole) override;
    bool wantsMeshTriangles() const override { return false; }
    bool ReadBack(Image& out) override;
    const StillPictureCache& still() const { return still_; }

private:
    void PaintAll(const DrawCommandList& list, bool whole);
    void PaintOne(const DrawCommandList& list, const DrawCommand& c, bool whole);
    Canvas* canvas_ = nullptr;
    MeshPainter mesh_;
    StillPictureCache still_;
};

}  // namespace sw

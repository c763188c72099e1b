#pragma once
// Mesh painting through the plain C++ routines every CPU without vector code runs, so tests
// can hold the vector routines to them pixel for pixel.
#include "platform/render/MeshPainter.h"

namespace sw {

class MeshPainterReference {
public:
    static void Paint(MeshPainter& p, bool plain, Canvas& canvas, const Mesh& mesh, const MeshPlacement& at,
                      Color base, float gloss, float outlinePx) {
        const bool was = p.plain_;
        p.plain_ = plain;
        p.Paint(canvas, mesh, at, base, gloss, outlinePx);
        p.plain_ = was;
    }
};

}  // namespace sw

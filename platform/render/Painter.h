#pragma once
// Carries out a frame's draw commands: on the CPU into a canvas (CpuPainter) or through the
// GPU (GpuPainter). What changed since the last frame is worked out before, from the lists.
#include <cstdint>

#include "platform/render/DamageTracker.h"
#include "platform/render/DrawCommandList.h"

namespace sw {

struct Image;

class Painter {
public:
    virtual ~Painter() = default;
    // Paints `list`. `changed`: anything differs from the last list; `whole`: everything is
    // to be painted, else only `damage`'s parts (Finish has been called). True when the
    // picture changed and must be presented.
    virtual bool Paint(const DrawCommandList& list, DamageTracker& damage, bool changed, bool whole) = 0;
    // Whether lit meshes need their triangles in the list (the compositor paints them itself).
    virtual bool wantsMeshTriangles() const = 0;
    // The last painted picture as straight RGBA.
    virtual bool ReadBack(Image& out) = 0;
    // Work of the last Paint: bytes handed to textures (or the window) and draw calls.
    std::int64_t uploadedBytes() const { return uploaded_; }
    int drawCalls() const { return drawCalls_; }

protected:
    std::int64_t uploaded_ = 0;
    int drawCalls_ = 0;
};

}  // namespace sw

#pragma once
// One thing to paint, in screen pixels (y down). A frame is a flat list of these, built by
// SceneRenderer from the scene and carried out by a Painter.
#include <cstdint>

#include "platform/Math.h"
#include "platform/render/Canvas.h"
#include "platform/render/MeshPainter.h"

namespace sw {

struct Mesh;

enum class DrawOp : std::uint8_t {
    Quad,       // `src` of `picture` through `map`, tinted
    Triangles,  // vertices with UVs and colours; textured when `picture` is set
    Text,       // a made text picture, placed like a quad
    Rect,       // a solid rectangle
};

// A corner of a triangle: position in pixels, texel coordinates (a texel past the picture's
// edge is clear), premultiplied 0xAARRGGBB.
struct DrawVertex {
    float x, y, u, v;
    std::uint32_t color;
};

// A textured quad the triangles stand for (particles), as the compositor samples it.
struct DrawQuad {
    SourceRect src;
    Affine2 map;
    Tint tint;
};

struct DrawCommand {
    DrawOp op = DrawOp::Quad;
    PixelRect clip;
    const Raster* picture = nullptr;
    // Changes whenever the picture's pixels change in place (a raw image drawn on).
    std::uint64_t version = 0;
    // Quad and Text.
    SourceRect src;
    Affine2 map;
    Tint tint;
    bool softEdges = false;
    const void* still = nullptr;  // a sprite that may be kept resampled while it holds still
    // Rect: premultiplied colour over `rect`. `bars`: the letterbox, outside the view, which
    // only a whole frame paints (nothing partial reaches it).
    PixelRect rect;
    std::uint32_t color = 0;
    bool bars = false;
    // Triangles: ranges of the list's vertices, indices (counted from the first vertex) and quads.
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    std::uint32_t firstQuad = 0, quadCount = 0;
    // Triangles of a lit mesh: what the compositor paints it from (supersampled, outlined).
    const Mesh* mesh = nullptr;
    MeshPlacement at;
    Color base;
    float gloss = 0, outlinePx = 0;
};

}  // namespace sw

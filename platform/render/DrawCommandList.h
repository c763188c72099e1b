#pragma once
// A frame's draw commands in painting order, with the vertices, indices and quads their
// triangles refer to.
#include <vector>

#include "platform/render/DrawCommand.h"

namespace sw {

class DrawCommandList {
public:
    void Clear() {
        commands_.clear();
        vertices_.clear();
        indices_.clear();
        quads_.clear();
    }
    DrawCommand& Add(DrawOp op, PixelRect clip) {
        DrawCommand& c = commands_.emplace_back();
        c.op = op;
        c.clip = clip;
        return c;
    }
    std::vector<DrawVertex>& vertices() { return vertices_; }
    std::vector<std::uint32_t>& indices() { return indices_; }
    std::vector<DrawQuad>& quads() { return quads_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<DrawQuad>& quads() const { return quads_; }
    // The canvas the list was built for.
    int width = 0, height = 0;

private:
    std::vector<DrawCommand> commands_;
    std::vector<DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawQuad> quads_;
};

}  // namespace sw

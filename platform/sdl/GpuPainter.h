#pragma once
// Paints draw commands through an SDL renderer: one texture per picture, uploaded when the
// picture first appears, triangles through SDL_RenderGeometry, consecutive commands with the
// same texture and clip in one call. Into the window's back buffer, or into a texture of its
// own when there is no window to show (headless).
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Painter.h"

namespace sw {

class GpuPainter : public Painter {
public:
    GpuPainter(SDL_Renderer* renderer, bool offscreen);
    ~GpuPainter() override;
    GpuPainter(const GpuPainter&) = delete;
    GpuPainter& operator=(const GpuPainter&) = delete;

    bool Paint(const DrawCommandList& list, DamageTracker& damage, bool changed, bool whole) override;
    bool wantsMeshTriangles() const override { return true; }
    bool ReadBack(Image& out) override;
    // The device lost its textures (or render targets): every one is made again from the
    // pictures, and the next frame is painted whole.
    void ResetDevice();
    int texturesMade() const { return texturesMade_; }
    std::size_t textureCount() const { return textures_.size(); }
    // The renderer's driver name ("opengl", "opengles2", ...).
    std::string driver() const;

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        const void* pixels = nullptr;
        int width = 0, height = 0;
        std::uint64_t version = 0, sample = 0;
        int lastFrame = 0;
    };
    SDL_Texture* TextureFor(const Raster& picture, std::uint64_t version);
    void Queue(SDL_Texture* texture, const PixelRect& clip);
    void AddQuad(const DrawCommand& c);
    void Flush();
    void DropAll();

    SDL_Renderer* renderer_;
    bool offscreen_;
    SDL_Texture* target_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    SDL_BlendMode premultiplied_;
    std::unordered_map<const Raster*, Texture> textures_;
    bool dirty_ = true;  // the picture must be painted whole
    int frame_ = 0;
    int texturesMade_ = 0;
    int width_ = 0, height_ = 0;
    // The batch being gathered.
    SDL_Texture* batchTexture_ = nullptr;
    PixelRect batchClip_;
    float batchW_ = 1, batchH_ = 1;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<std::uint32_t> padded_;  // a picture with its clear border, for uploading
};

}  // namespace sw

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

using BatchHandle = std::uint32_t;
using TextureHandle = std::uint32_t;

// One drawn copy of a mesh part: the world matrix's first three rows, column
// by column (the last row of an affine matrix is always 0 0 0 1), a tint, and
// how far the drawn colour is pushed toward white (a hit's flash).
struct MeshInstance {
    float columns[12];
    std::uint32_t color;  // RGBA8
    float flash;          // 0..1
};

// A soft dark disc lying on the floor.
struct ShadowInstance {
    float x, y, z;
    float radius;
    float alpha;
};

// Screen pixels, origin bottom-left; colours are straight RGBA8, textures premultiplied.
struct UiVertex {
    float x, y;
    float u, v;
    std::uint32_t color;
};

// Consecutive UI quads that share one texture; four vertices per quad.
struct UiBatch {
    TextureHandle texture;
    std::uint32_t firstQuad;
    std::uint32_t quadCount;
};

struct SceneView {
    Matrix4 viewProjection{1.f};
    Vector3 towardLight{0.f, 1.f, 0.f};
    Vector3 towardCamera{0.f, 1.f, 0.f};
};

// What draws the frame the render system has prepared. The GL backend puts
// it on screen; the null backend only counts, so headless runs and the
// benchmark exercise everything up to the GPU.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual void BeginFrame(int width, int height, const Color& clearColor) = 0;
    virtual void SetSceneView(const SceneView& view) = 0;
    // Vertex data is copied: the batch outlives nothing it was made from.
    virtual BatchHandle CreateBatch(std::span<const MeshVertex> vertices) = 0;
    virtual void DrawBatch(BatchHandle batch, MeshMaterial material, bool blended,
                           std::span<const MeshInstance> instances) = 0;
    virtual void DrawShadows(std::span<const ShadowInstance> shadows) = 0;
    virtual TextureHandle CreateTexture(int width, int height) = 0;
    // Copies a width x height block whose rows lie rowLength pixels apart,
    // bottom row first, into the texture at (x, y).
    virtual void UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                               const std::uint8_t* rgba, int rowLength) = 0;
    virtual void DrawUi(std::span<const UiVertex> vertices, std::span<const UiBatch> batches) = 0;
    virtual void EndFrame() = 0;
    // The frame just drawn, RGBA8, bottom row first. False when there is nothing to read.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    // Frees every batch and texture made so far (the engine starts over).
    virtual void ReleaseAll() = 0;
};

}  // namespace engine

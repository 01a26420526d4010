/*
 * Lets the render system run without a GPU while a caller reads back how much was submitted.
 * Frame() covers one frame and stays readable after EndFrame until the next BeginFrame clears it,
 * whereas the other getters are running totals. Vertices, pixels and the scene view are discarded.
 */
#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws nothing and counts what it was asked to draw, per frame.
class NullBackend final : public RenderBackend {
public:
    struct Counts {
        int meshDrawCalls = 0;
        int meshInstances = 0;
        int shadowDrawCalls = 0;
        int shadowInstances = 0;
        int uiDrawCalls = 0;
        int uiQuads = 0;
        // Adds calls, not instances: 3 mesh, 1 shadow and 2 UI calls give 6.
        int DrawCalls() const { return meshDrawCalls + shadowDrawCalls + uiDrawCalls; }
    };

    // The last frame begun.
    const Counts& Frame() const { return _frame; }
    int BatchesCreated() const { return _batches; }
    int TexturesCreated() const { return _textures; }
    int TextureUpdates() const { return _textureUpdates; }
    int FramesBegun() const { return _framesBegun; }

    void BeginFrame(int width, int height, const Color& clearColor) override;
    void SetSceneView(const SceneView&) override {}
    BatchHandle CreateBatch(std::span<const MeshVertex> vertices) override;
    void DrawBatch(BatchHandle batch, MeshMaterial material, bool blended,
                   std::span<const MeshInstance> instances) override;
    void DrawShadows(std::span<const ShadowInstance> shadows) override;
    TextureHandle CreateTexture(int width, int height) override;
    void UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const std::uint8_t* rgba,
                       int rowLength) override;
    void DrawUi(std::span<const UiVertex> vertices, std::span<const UiBatch> batches) override;
    void EndFrame() override {}
    // Leaves the caller's buffer and sizes untouched.
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    // Keeps the totals, so handles made after a release continue the numbering.
    void ReleaseAll() override {}

private:
    Counts _frame;
    int _batches = 0;
    int _textures = 0;
    int _textureUpdates = 0;
    int _framesBegun = 0;
};

}  // namespace engine

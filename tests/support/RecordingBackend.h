/*
 * Implements the render backend without drawing: each draw call is copied into public lists that a
 * test can inspect. BeginFrame empties the per-frame lists, so they describe the latest frame and
 * stay readable after it ends. Batch sizes, the texture update count and handles carry on across
 * frames.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace testing_support {

// Keeps a copy of everything one frame asked to draw, in order.
class RecordingBackend final : public engine::RenderBackend {
public:
    struct Draw {
        engine::BatchHandle batch;
        bool blended;
        // Owned copies, since the span given to DrawBatch is only a view of the caller's memory.
        std::vector<engine::MeshInstance> instances;
    };

    std::vector<std::string> calls;  // "batch", "shadows", "ui", in order
    std::vector<Draw> draws;
    std::vector<engine::ShadowInstance> shadows;
    std::vector<engine::UiVertex> uiVertices;
    std::vector<engine::UiBatch> uiBatches;
    std::vector<std::size_t> batchSizes;  // vertex count of every batch made, by handle - 1
    int textureUpdates = 0;

    void BeginFrame(int, int, const engine::Color&) override {
        // batchSizes is left alone here, because batch handles outlive the frame and index into
        // it.
        calls.clear();
        draws.clear();
        shadows.clear();
        uiVertices.clear();
        uiBatches.clear();
    }
    void SetSceneView(const engine::SceneView&) override {}
    engine::BatchHandle CreateBatch(std::span<const engine::MeshVertex> vertices) override {
        batchSizes.push_back(vertices.size());
        // The size after the push is the handle, so the first batch gets 1 and its vertex count
        // sits at batchSizes[0].
        return static_cast<engine::BatchHandle>(batchSizes.size());
    }
    void DrawBatch(engine::BatchHandle batch, engine::MeshMaterial, bool blended,
                   std::span<const engine::MeshInstance> instances) override {
        calls.push_back("batch");
        draws.push_back({batch, blended, {instances.begin(), instances.end()}});
    }
    void DrawShadows(std::span<const engine::ShadowInstance> list) override {
        calls.push_back("shadows");
        // Holds the latest call's list, whereas draws grows with every batch.
        shadows.assign(list.begin(), list.end());
    }
    // Counts up before returning, so handles start at 1 and 0 is not given out.
    engine::TextureHandle CreateTexture(int, int) override { return ++_textures; }
    void UpdateTexture(engine::TextureHandle, int, int, int, int, const std::uint8_t*, int) override {
        ++textureUpdates;
    }
    void DrawUi(std::span<const engine::UiVertex> vertices, std::span<const engine::UiBatch> batches) override {
        calls.push_back("ui");
        uiVertices.assign(vertices.begin(), vertices.end());
        uiBatches.assign(batches.begin(), batches.end());
    }
    void EndFrame() override {}
    // Reports that there is no image and leaves the output arguments untouched.
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    void ReleaseAll() override {}

    // Every instance drawn from one batch this frame.
    std::vector<engine::MeshInstance> InstancesOf(engine::BatchHandle batch) const {
        // Joins the instances in draw order, however many draws the batch was split over; the
        // result is empty if it was not drawn.
        std::vector<engine::MeshInstance> out;
        for (const Draw& draw : draws) {
            if (draw.batch == batch) out.insert(out.end(), draw.instances.begin(), draw.instances.end());
        }
        return out;
    }

private:
    engine::TextureHandle _textures = 0;
};

}  // namespace testing_support

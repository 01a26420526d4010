/*
 * Counts draw and resource requests instead of carrying them out. BeginFrame zeroes the per-frame
 * counts, while the batch, texture and update totals keep running across frames. A handle is the
 * total after counting, so the first one is 1.
 */
#include "engine/render/NullBackend.h"

namespace engine {

void NullBackend::BeginFrame(int, int, const Color&) {
    _frame = {};
    ++_framesBegun;
}

BatchHandle NullBackend::CreateBatch(std::span<const MeshVertex>) { return static_cast<BatchHandle>(++_batches); }

void NullBackend::DrawBatch(BatchHandle, MeshMaterial, bool, std::span<const MeshInstance> instances) {
    ++_frame.meshDrawCalls;
    _frame.meshInstances += static_cast<int>(instances.size());
}

void NullBackend::DrawShadows(std::span<const ShadowInstance> shadows) {
    ++_frame.shadowDrawCalls;
    _frame.shadowInstances += static_cast<int>(shadows.size());
}

TextureHandle NullBackend::CreateTexture(int, int) { return static_cast<TextureHandle>(++_textures); }

void NullBackend::UpdateTexture(TextureHandle, int, int, int, int, const std::uint8_t*, int) { ++_textureUpdates; }

void NullBackend::DrawUi(std::span<const UiVertex>, std::span<const UiBatch> batches) {
    // Each batch counts as one draw call, so an empty list adds none.
    for (const UiBatch& batch : batches) {
        ++_frame.uiDrawCalls;
        _frame.uiQuads += static_cast<int>(batch.quadCount);
    }
}

}  // namespace engine

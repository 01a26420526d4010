#pragma once

#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/UiAtlas.h"
#include "engine/render/UiBatcher.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Camera;
class Renderer;

// What the last frame submitted.
struct RenderStats {
    int renderers = 0;  // active and enabled, with a mesh
    int visibleRenderers = 0;
    int meshDrawCalls = 0;
    int meshInstances = 0;
    int shadowDrawCalls = 0;
    int shadowInstances = 0;
    int uiDrawCalls = 0;
    int uiQuads = 0;
    int DrawCalls() const { return meshDrawCalls + shadowDrawCalls + uiDrawCalls; }
};

// The render stage, last in the frame. It draws what Camera::Main() sees:
// every active renderer, instanced by (mesh part, material) so that the draw
// calls do not grow with the number of objects; then a soft blob shadow on
// the floor (y = 0) under every renderer that casts one, all in one draw; then
// see-through renderers; then the UI draw list of the active
// UiDrawListSource, back to front. A steady frame allocates nothing.
class RenderSystem final : public FrameStage {
public:
    static RenderSystem& Get();

    // Not owned. Null draws nothing; switching forgets every batch and texture.
    void SetBackend(RenderBackend* backend);
    RenderBackend* Backend() const { return _backend; }
    // The UI's typeface; DejaVu Sans from the system unless set.
    bool SetFontFile(const std::filesystem::path& file);

    void RunStage() override { Render(); }
    void ResetStage() override;
    void Render();

    const RenderStats& Stats() const { return _stats; }

    // Renderers put themselves on the list while active and enabled.
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);

private:
    static constexpr std::uint32_t kNoBatch = 0xFFFFFFFFu;

    struct Batch {
        BatchHandle handle;
        MeshMaterial material;
        bool blended;
        std::vector<MeshInstance> instances;
    };

    void Forget();
    void Bind(Renderer& renderer);
    std::uint32_t BatchFor(const Mesh& mesh, std::size_t part, bool blended);
    void CollectScene(const Camera& camera, float aspect);
    void Submit(Renderer& renderer, const Matrix4& viewProjection);
    void DrawScene();
    void DrawUi(int width, int height);

    RenderBackend* _backend = nullptr;
    std::uint32_t _epoch = 1;
    std::vector<Renderer*> _renderers;
    std::vector<Batch> _batches;
    std::unordered_map<std::uint64_t, std::uint32_t> _batchIndex;
    std::vector<ShadowInstance> _shadows;
    Vector2 _clipPerUnit{1.f};  // how far one world unit reaches in clip space, across and up
    RenderStats _stats;

    Font _font;
    bool _fontTried = false;
    UiAtlas _atlas;
    UiBatcher _uiBatcher;
    UiDrawList _uiList;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlFunctions.h"

namespace engine {

// Draws on the current OpenGL ES 3.0 context: every mesh batch is one
// instanced draw with an instance buffer of its own, the shadows one more,
// the UI one per texture run.
class GlBackend final : public RenderBackend {
public:
    // Needs a current context and the lookup of its functions. Null, with the
    // reason in `error`, when the driver lacks a function or a shader does not build.
    static std::unique_ptr<GlBackend> Create(GlProcLookup lookup, std::string& error);
    ~GlBackend() override;

    // "llvmpipe", "Mali-G78", ...: for the start-up line and test logs.
    std::string RendererName() const;

    void BeginFrame(int width, int height, const Color& clearColor) override;
    void SetSceneView(const SceneView& view) override;
    BatchHandle CreateBatch(std::span<const MeshVertex> vertices) override;
    void DrawBatch(BatchHandle batch, MeshMaterial material, bool blended,
                   std::span<const MeshInstance> instances) override;
    void DrawShadows(std::span<const ShadowInstance> shadows) override;
    TextureHandle CreateTexture(int width, int height) override;
    void UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const std::uint8_t* rgba,
                       int rowLength) override;
    void DrawUi(std::span<const UiVertex> vertices, std::span<const UiBatch> batches) override;
    void EndFrame() override {}
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    void ReleaseAll() override;

private:
    enum class Pass { None, Opaque, Blended, Shadows, Ui };

    struct Batch {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint instances = 0;
        GLsizei vertexCount = 0;
        std::size_t instanceCapacity = 0;
    };
    // One linked program and the places of its uniforms.
    struct Program {
        GLuint id = 0;
        GLint viewProjection = -1;
        GLint towardLight = -1;
        GLint towardCamera = -1;
        GLint lit = -1;
        GLint screenSize = -1;
        GLint texture = -1;
    };

    GlBackend() = default;
    bool Initialise(GlProcLookup lookup, std::string& error);
    void Enter(Pass pass);
    // Makes room for `bytes` in a streamed buffer and fills it.
    void Stream(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes);

    GlFunctions _gl;
    Program _mesh, _shadow, _ui;
    std::vector<Batch> _batches;    // handle - 1
    std::vector<GLuint> _textures;  // handle - 1
    GLuint _shadowArray = 0, _shadowCorners = 0, _shadowInstances = 0;
    std::size_t _shadowCapacity = 0;
    GLuint _uiArray = 0, _uiVertices = 0, _uiIndices = 0;
    std::size_t _uiVertexCapacity = 0;
    std::size_t _uiQuadCapacity = 0;
    std::vector<std::uint32_t> _indexScratch;
    SceneView _view;
    int _width = 0, _height = 0;
    Pass _pass = Pass::None;
};

}  // namespace engine

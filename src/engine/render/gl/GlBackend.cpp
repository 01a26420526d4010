/*
 * Issues the renderer's drawing as OpenGL ES calls, keeping batches and textures in vectors whose
 * handles are index plus one, so zero means none. Create loads the functions, builds three
 * programs and prepares the shadow and UI vertex arrays. A frame then starts with BeginFrame,
 * which forgets the current pass, and SetSceneView has to come before the mesh and shadow draws
 * that read the view. The draw methods switch fixed state through Enter, which does nothing while
 * the pass stays the same, and upload changing data through Stream. The GL context must be current
 * throughout, destruction included.
 */
#include "engine/render/gl/GlBackend.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShaderSources.h"

namespace engine {
namespace {

// With a buffer bound, GL reads the pointer argument of attribute and index calls as a byte offset
// into that buffer.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

// The private constructor rules out make_unique. On failure the half-built backend is destroyed on
// return, so the destructor has to cope with null function pointers and zero object names.
std::unique_ptr<GlBackend> GlBackend::Create(GlProcLookup lookup, std::string& error) {
    std::unique_ptr<GlBackend> backend(new GlBackend());
    if (!backend->Initialise(lookup, error)) return nullptr;
    return backend;
}

bool GlBackend::Initialise(GlProcLookup lookup, std::string& error) {
    std::string missing;
    if (!_gl.Load(lookup, missing)) {
        error = "the GL driver lacks " + missing;
        return false;
    }
    // One set of uniform names serves all three programs: a name a program does not use gets
    // location -1, and GL ignores values set there.
    const auto build = [&](Program& program, const char* vertex, const char* fragment, const char* name) {
        std::string log;
        program.id = BuildGlProgram(_gl, vertex, fragment, log);
        if (!program.id) error = std::string("the ") + name + " " + log;
        program.viewProjection = _gl.GetUniformLocation(program.id, "u_viewProjection");
        program.towardLight = _gl.GetUniformLocation(program.id, "u_towardLight");
        program.towardCamera = _gl.GetUniformLocation(program.id, "u_towardCamera");
        program.lit = _gl.GetUniformLocation(program.id, "u_lit");
        program.screenSize = _gl.GetUniformLocation(program.id, "u_screenSize");
        program.texture = _gl.GetUniformLocation(program.id, "u_texture");
        return program.id != 0;
    };
    // Short-circuiting keeps the first failure's message, as no later build runs to overwrite it.
    if (!build(_mesh, GlShaderSources::kMeshVertex, GlShaderSources::kMeshFragment, "mesh") ||
        !build(_shadow, GlShaderSources::kShadowVertex, GlShaderSources::kShadowFragment, "shadow") ||
        !build(_ui, GlShaderSources::kUiVertex, GlShaderSources::kUiFragment, "UI")) {
        return false;
    }

    // The shadow disc: one square, drawn once per caster.
    static constexpr float kCorners[] = {-1.f, -1.f, 1.f, -1.f, -1.f, 1.f, 1.f, 1.f};
    // A vertex array remembers, per attribute, the buffer bound when VertexAttribPointer was
    // called, so each buffer is bound before its attributes are described.
    _gl.GenVertexArrays(1, &_shadowArray);
    _gl.BindVertexArray(_shadowArray);
    _gl.GenBuffers(1, &_shadowCorners);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _shadowCorners);
    _gl.BufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
    _gl.EnableVertexAttribArray(0);
    _gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, Offset(0));
    _gl.GenBuffers(1, &_shadowInstances);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _shadowInstances);
    constexpr GLsizei kShadowStride = sizeof(ShadowInstance);
    _gl.EnableVertexAttribArray(1);
    // Reads four floats in a row, so x and the three floats after it must stay adjacent in
    // ShadowInstance. Divisor 1 advances once per instance, giving all four corners of a disc the
    // same record.
    _gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kShadowStride, Offset(offsetof(ShadowInstance, x)));
    _gl.VertexAttribDivisor(1, 1);
    _gl.EnableVertexAttribArray(2);
    _gl.VertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, kShadowStride, Offset(offsetof(ShadowInstance, alpha)));
    _gl.VertexAttribDivisor(2, 1);

    _gl.GenVertexArrays(1, &_uiArray);
    _gl.BindVertexArray(_uiArray);
    _gl.GenBuffers(1, &_uiVertices);
    _gl.GenBuffers(1, &_uiIndices);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _uiVertices);
    // The element buffer binding belongs to the vertex array, so DrawUi gets it back just by
    // binding _uiArray.
    _gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIndices);
    constexpr GLsizei kUiStride = sizeof(UiVertex);
    _gl.EnableVertexAttribArray(0);
    _gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kUiStride, Offset(offsetof(UiVertex, x)));
    _gl.EnableVertexAttribArray(1);
    _gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kUiStride, Offset(offsetof(UiVertex, u)));
    _gl.EnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    _gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kUiStride, Offset(offsetof(UiVertex, color)));
    _gl.BindVertexArray(0);
    return true;
}

// Also runs after a failed Load, when ReleaseAll finds both vectors empty and makes no GL call. GL
// ignores zero names, so objects never generated need no test. A non-zero program id implies that
// loading succeeded, hence no null check on DeleteProgram.
GlBackend::~GlBackend() {
    ReleaseAll();
    const GLuint arrays[] = {_shadowArray, _uiArray};
    const GLuint buffers[] = {_shadowCorners, _shadowInstances, _uiVertices, _uiIndices};
    if (_gl.DeleteVertexArrays) _gl.DeleteVertexArrays(2, arrays);
    if (_gl.DeleteBuffers) _gl.DeleteBuffers(4, buffers);
    for (const Program* program : {&_mesh, &_shadow, &_ui}) {
        if (program->id) _gl.DeleteProgram(program->id);
    }
}

std::string GlBackend::RendererName() const {
    const auto* name = reinterpret_cast<const char*>(_gl.GetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(_gl.GetString(GL_VERSION));
    return std::string(name ? name : "?") + ", " + (version ? version : "?");
}

// Handles start again at 1 afterwards, so one kept from before could name a different object. The
// programs and the shadow and UI arrays survive, so the backend can be filled and used again.
void GlBackend::ReleaseAll() {
    for (const Batch& batch : _batches) {
        const GLuint buffers[] = {batch.vertices, batch.instances};
        _gl.DeleteBuffers(2, buffers);
        _gl.DeleteVertexArrays(1, &batch.vertexArray);
    }
    _batches.clear();
    if (!_textures.empty()) _gl.DeleteTextures(static_cast<GLsizei>(_textures.size()), _textures.data());
    _textures.clear();
}

// Each case except None sets depth test, depth writes, blending, culling and polygon offset in
// full, so passes may follow one another in any order. A new pass must do the same, or it inherits
// state from the one before.
void GlBackend::Enter(Pass pass) {
    if (pass == _pass) return;
    _pass = pass;
    switch (pass) {
        case Pass::None: break;
        case Pass::Opaque:
            _gl.Enable(GL_DEPTH_TEST);
            _gl.DepthMask(GL_TRUE);
            _gl.Disable(GL_BLEND);
            _gl.Enable(GL_CULL_FACE);
            _gl.Disable(GL_POLYGON_OFFSET_FILL);
            break;
        case Pass::Blended:
            _gl.Enable(GL_DEPTH_TEST);
            // Tested against depth but not written: opaque surfaces still hide blended ones, while
            // blended ones do not block what is drawn behind them later.
            _gl.DepthMask(GL_FALSE);
            _gl.Enable(GL_BLEND);
            _gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            _gl.Enable(GL_CULL_FACE);
            _gl.Disable(GL_POLYGON_OFFSET_FILL);
            break;
        case Pass::Shadows:
            _gl.Enable(GL_DEPTH_TEST);
            _gl.DepthMask(GL_FALSE);
            _gl.Enable(GL_BLEND);
            _gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            _gl.Disable(GL_CULL_FACE);
            _gl.Enable(GL_POLYGON_OFFSET_FILL);
            // Negative offsets pull the discs slightly towards the viewer, so one lying level with
            // a surface wins the depth test instead of flickering against it.
            _gl.PolygonOffset(-1.f, -4.f);
            break;
        case Pass::Ui:
            _gl.Disable(GL_DEPTH_TEST);
            _gl.DepthMask(GL_FALSE);
            _gl.Enable(GL_BLEND);
            _gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // UI textures are premultiplied
            _gl.Disable(GL_CULL_FACE);
            _gl.Disable(GL_POLYGON_OFFSET_FILL);
            break;
    }
}

// The capacity belongs to the given buffer and grows to half more than needed: 1000 bytes into an
// empty buffer reserve 1500, 1200 then fit, and 1600 raise it to 2400. The buffer keeps its name,
// so vertex arrays that refer to it stay valid.
void GlBackend::Stream(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    _gl.BindBuffer(target, buffer);
    if (bytes > capacity) capacity = bytes + bytes / 2;
    // A fresh store each frame: the driver need not wait for last frame's draws.
    _gl.BufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    _gl.BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlBackend::BeginFrame(int width, int height, const Color& clearColor) {
    _width = width;
    _height = height;
    // Makes the first draw set its state and uniforms again. Otherwise a frame that opens with
    // meshes, after one that ended with them, would draw with the old view.
    _pass = Pass::None;
    _gl.Viewport(0, 0, width, height);
    // The camera's view mirrors z, which turns outward faces clockwise on screen.
    _gl.FrontFace(GL_CW);
    _gl.CullFace(GL_BACK);
    _gl.DepthFunc(GL_LEQUAL);
    // Clear obeys the depth mask, which the blended, shadow and UI passes leave off; without this
    // the old depth values would remain.
    _gl.DepthMask(GL_TRUE);
    _gl.ClearColor(clearColor.r, clearColor.g, clearColor.b, 1.f);
    _gl.ClearDepthf(1.f);
    _gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Only stores the view. A DrawBatch that continues a run of mesh draws keeps the matrices already
// uploaded, so set the view before the run begins.
void GlBackend::SetSceneView(const SceneView& view) { _view = view; }

// The vertices are uploaded once, as a plain triangle list. The instance buffer gets only its name
// and layout here; its storage comes with the first DrawBatch.
BatchHandle GlBackend::CreateBatch(std::span<const MeshVertex> vertices) {
    Batch batch;
    batch.vertexCount = static_cast<GLsizei>(vertices.size());
    _gl.GenVertexArrays(1, &batch.vertexArray);
    _gl.BindVertexArray(batch.vertexArray);
    _gl.GenBuffers(1, &batch.vertices);
    _gl.BindBuffer(GL_ARRAY_BUFFER, batch.vertices);
    _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STATIC_DRAW);
    constexpr GLsizei kStride = sizeof(MeshVertex);
    _gl.EnableVertexAttribArray(0);
    _gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(MeshVertex, position)));
    _gl.EnableVertexAttribArray(1);
    _gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(MeshVertex, normal)));
    _gl.EnableVertexAttribArray(2);
    _gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, Offset(offsetof(MeshVertex, color)));

    _gl.GenBuffers(1, &batch.instances);
    _gl.BindBuffer(GL_ARRAY_BUFFER, batch.instances);
    constexpr GLsizei kInstanceStride = sizeof(MeshInstance);
    // The transform travels as four columns of three floats in attributes 3 to 6, 12 bytes apart:
    // column 2 is attribute 5, 24 bytes into columns.
    for (GLuint column = 0; column < 4; ++column) {
        _gl.EnableVertexAttribArray(3 + column);
        _gl.VertexAttribPointer(3 + column, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                                Offset(offsetof(MeshInstance, columns) + column * 3 * sizeof(float)));
        _gl.VertexAttribDivisor(3 + column, 1);
    }
    _gl.EnableVertexAttribArray(7);
    _gl.VertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, kInstanceStride, Offset(offsetof(MeshInstance, color)));
    _gl.VertexAttribDivisor(7, 1);
    _gl.EnableVertexAttribArray(8);
    _gl.VertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(offsetof(MeshInstance, flash)));
    _gl.VertexAttribDivisor(8, 1);
    _gl.BindVertexArray(0);
    _batches.push_back(batch);
    return static_cast<BatchHandle>(_batches.size());
}

void GlBackend::DrawBatch(BatchHandle handle, MeshMaterial material, bool blended,
                          std::span<const MeshInstance> instances) {
    if (handle == 0 || handle > _batches.size() || instances.empty()) return;
    // A reference, so that the capacity Stream grows is remembered for the next draw.
    Batch& batch = _batches[handle - 1];
    // Must be read before Enter changes _pass. Opaque and blended draws share the mesh program and
    // its uniforms, so moving between them uploads nothing; coming from any other pass does.
    const bool entering = _pass != Pass::Opaque && _pass != Pass::Blended;
    Enter(blended ? Pass::Blended : Pass::Opaque);
    if (entering) {
        _gl.UseProgram(_mesh.id);
        _gl.UniformMatrix4fv(_mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(_view.viewProjection));
        _gl.Uniform3f(_mesh.towardLight, _view.towardLight.x, _view.towardLight.y, _view.towardLight.z);
        _gl.Uniform3f(_mesh.towardCamera, _view.towardCamera.x, _view.towardCamera.y, _view.towardCamera.z);
    }
    // Set on each draw, since the material can change within one pass.
    _gl.Uniform1f(_mesh.lit, material == MeshMaterial::Lit ? 1.f : 0.f);
    _gl.BindVertexArray(batch.vertexArray);
    Stream(GL_ARRAY_BUFFER, batch.instances, batch.instanceCapacity, instances.data(), instances.size_bytes());
    _gl.DrawArraysInstanced(GL_TRIANGLES, 0, batch.vertexCount, static_cast<GLsizei>(instances.size()));
}

// Unlike the mesh draws, this uploads the view on each call.
void GlBackend::DrawShadows(std::span<const ShadowInstance> shadows) {
    if (shadows.empty()) return;
    Enter(Pass::Shadows);
    _gl.UseProgram(_shadow.id);
    _gl.UniformMatrix4fv(_shadow.viewProjection, 1, GL_FALSE, glm::value_ptr(_view.viewProjection));
    _gl.BindVertexArray(_shadowArray);
    Stream(GL_ARRAY_BUFFER, _shadowInstances, _shadowCapacity, shadows.data(), shadows.size_bytes());
    _gl.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
}

TextureHandle GlBackend::CreateTexture(int width, int height) {
    GLuint texture = 0;
    _gl.GenTextures(1, &texture);
    _gl.BindTexture(GL_TEXTURE_2D, texture);
    _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and could not be sampled properly.
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _textures.push_back(texture);
    return static_cast<TextureHandle>(_textures.size());
}

// The row length is the source image's width in pixels, so a rectangle can be taken out of a wider
// image: with 256, rows start 1024 bytes apart whatever the rectangle's width. Zero means the rows
// are packed at that width.
void GlBackend::UpdateTexture(TextureHandle handle, int x, int y, int width, int height, const std::uint8_t* rgba,
                              int rowLength) {
    if (handle == 0 || handle > _textures.size()) return;
    _gl.BindTexture(GL_TEXTURE_2D, _textures[handle - 1]);
    _gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    _gl.PixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    _gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Unpack settings belong to the context, not the texture, so the default is restored for other
    // uploads.
    _gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// With no depth test, a later batch covers an earlier one, so the given order is the stacking
// order. Vertices come four to a quad.
void GlBackend::DrawUi(std::span<const UiVertex> vertices, std::span<const UiBatch> batches) {
    if (vertices.empty() || batches.empty()) return;
    Enter(Pass::Ui);
    _gl.UseProgram(_ui.id);
    _gl.Uniform2f(_ui.screenSize, static_cast<float>(_width), static_cast<float>(_height));
    _gl.Uniform1i(_ui.texture, 0);
    _gl.ActiveTexture(GL_TEXTURE0);
    _gl.BindVertexArray(_uiArray);
    Stream(GL_ARRAY_BUFFER, _uiVertices, _uiVertexCapacity, vertices.data(), vertices.size_bytes());
    const std::size_t quads = vertices.size() / 4;
    // Indices are uploaded only on growth: a first frame of 100 quads reserves 150, or 900
    // indices, and 140 quads later reuse them. Quad 2 starts at vertex 8 and gets 8, 9, 10, 8, 10,
    // 11.
    if (quads > _uiQuadCapacity) {
        // Every quad is two triangles over its four corners; the pattern never changes.
        _uiQuadCapacity = quads + quads / 2;
        _indexScratch.resize(_uiQuadCapacity * 6);
        for (std::size_t q = 0; q < _uiQuadCapacity; ++q) {
            const auto base = static_cast<std::uint32_t>(q * 4);
            const std::uint32_t pattern[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            std::copy(pattern, pattern + 6, &_indexScratch[q * 6]);
        }
        _gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indexScratch.size() * sizeof(std::uint32_t)),
                       _indexScratch.data(), GL_STATIC_DRAW);
    }
    for (const UiBatch& batch : batches) {
        // An unknown texture or an empty batch skips just that batch; the others still draw.
        if (batch.texture == 0 || batch.texture > _textures.size() || batch.quadCount == 0) continue;
        _gl.BindTexture(GL_TEXTURE_2D, _textures[batch.texture - 1]);
        // The start is a byte offset: firstQuad 3 begins at index 18, byte 72.
        _gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                         Offset(static_cast<std::size_t>(batch.firstQuad) * 6 * sizeof(std::uint32_t)));
    }
    _gl.BindVertexArray(0);
}

// Uses the size last given to BeginFrame, and fails if that is not positive. Rows arrive bottom
// first, as GL stores them. After a failed read the vector has been resized, but its contents must
// not be used.
bool GlBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (_width <= 0 || _height <= 0) return false;
    width = _width;
    height = _height;
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Only this read's own error counts.
    for (int i = 0; i < 16 && _gl.GetError() != GL_NO_ERROR; ++i) {
    }
    // RGBA rows are always multiples of four bytes, so this alignment adds no padding and the rows
    // fit the vector exactly.
    _gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    _gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return _gl.GetError() == GL_NO_ERROR;
}

}  // namespace engine

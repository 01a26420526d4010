/*
 * Keeps the list of enabled renderers and turns it into one frame of backend calls. Render drives
 * the frame: CollectScene passes each listed renderer that has a mesh to Submit, which sorts its
 * parts into instance batches and its shadow into a shared list, then DrawScene sends those out
 * and DrawUi goes on top. Batches and bindings outlive the frame and are tied together by an epoch
 * number: Forget raises it, and Submit rebinds a renderer whose number differs. A backend's
 * handles are therefore valid only until the next Forget.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// From above, a little from the left and from the camera's side, so that
// tops are brightest and the faces toward the camera differ from the sides.
const Vector3 kTowardLight = glm::normalize(Vector3(-0.35f, 1.f, -0.55f));
constexpr float kShadowLift = 0.02f;       // above the floor, against z-fighting
constexpr float kShadowSpread = 1.15f;     // a little wider than the object
constexpr float kShadowAlpha = 0.45f;
constexpr float kShadowFadeHeight = 6.f;   // an object this high leaves only a faint shadow
constexpr float kMinShadowAlpha = 0.25f;
constexpr float kCullSlack = 1.25f;        // animated limbs reach past the bound pose

float ColumnLength(const Matrix4& m, int column) { return glm::length(Vector3(m[column])); }

// A thousand fighters' renderers and joints lie all over the heap, and the
// frame would wait on memory for each of them in turn. Asking for them a few
// renderers ahead lets those waits overlap.
constexpr std::size_t kFetchObjectsAhead = 8;
constexpr std::size_t kFetchPartsAhead = 4;
constexpr std::size_t kFetchTransformsAhead = 2;

template <class T>
void Prefetch(const T* object) {
    const auto* bytes = reinterpret_cast<const char*>(object);
    // A prefetch is only a hint and does not fault on a bad address, so a null joint may be passed
    // here.
    for (std::size_t offset = 0; offset < sizeof(T); offset += 64) __builtin_prefetch(bytes + offset);
}

template <class T>
void PrefetchAll(const std::vector<T>& items) {
    const auto* bytes = reinterpret_cast<const char*>(items.data());
    for (std::size_t offset = 0; offset < items.size() * sizeof(T); offset += 64) __builtin_prefetch(bytes + offset);
}

// A deferred look is caught up when drawn; what it reads lies just past it
// in whatever object implements it.
void PrefetchLook(const DeferredLook* look) {
    const auto* bytes = reinterpret_cast<const char*>(look);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
}

// Copies the top three rows of each column, 12 floats in all; the bottom row of an affine matrix
// is always 0, 0, 0, 1. The translation lands in columns[9] to columns[11].
void CopyColumns(const Matrix4& m, MeshInstance& out) {
    for (int c = 0; c < 4; ++c) std::memcpy(&out.columns[c * 3], &m[c][0], sizeof(float) * 3);
}

}  // namespace

RenderSystem& RenderSystem::Get() {
    static RenderSystem system;
    return system;
}

void RenderSystem::SetBackend(RenderBackend* backend) {
    // Must be stored before Forget, which hands _backend on to the atlas.
    _backend = backend;
    Forget();
}

bool RenderSystem::SetFontFile(const std::filesystem::path& file) {
    // Set even when Open fails, so DrawUi will not go looking for the system font instead.
    _fontTried = true;
    _atlas.Clear();
    _font.ForgetGlyphs();
    return _font.Open(file);
}

void RenderSystem::ResetStage() {
    // The backend releases its objects while it still has them; Forget then drops our handles to
    // them. The renderer list stays as it is.
    if (_backend) _backend->ReleaseAll();
    Forget();
}

void RenderSystem::Forget() {
    // Renderers cache indices into _batches, which is about to be emptied. The new epoch makes
    // Submit bind each of them again before using an index.
    ++_epoch;
    _batches.clear();
    _batchIndex.clear();
    _atlas.SetBackend(_backend);
    _font.ForgetGlyphs();
}

void RenderSystem::Add(Renderer& renderer) {
    if (renderer._listIndex >= 0) return;
    renderer._transform = &renderer.GetTransform();
    renderer._listIndex = static_cast<int>(_renderers.size());
    _renderers.push_back(&renderer);
}

void RenderSystem::Remove(Renderer& renderer) {
    if (renderer._listIndex < 0) return;
    const auto index = static_cast<std::size_t>(renderer._listIndex);
    // The last entry fills the gap, so removal takes constant time but changes the order: taking B
    // from A, B, C, D leaves A, D, C. The index is set to -1 at the end because, when the renderer
    // is itself the last entry, the line after this writes its old index back.
    _renderers[index] = _renderers.back();
    _renderers[index]->_listIndex = static_cast<int>(index);
    _renderers.pop_back();
    renderer._listIndex = -1;
}

std::uint32_t RenderSystem::BatchFor(const Mesh& mesh, std::size_t part, bool blended) {
    // The mesh id fills the upper 32 bits, the part sits above bit 0, and bit 0 tells see-through
    // from opaque. Mesh 5, part 3, see-through gives 5 << 32 | 7.
    const std::uint64_t key = static_cast<std::uint64_t>(mesh.Id()) << 32 | static_cast<std::uint64_t>(part) << 1 |
                              static_cast<std::uint64_t>(blended);
    if (const auto it = _batchIndex.find(key); it != _batchIndex.end()) return it->second;
    const auto index = static_cast<std::uint32_t>(_batches.size());
    // The material is read once, here. Growing the vector may move the batches, so callers keep
    // the index and not a reference.
    _batches.push_back({_backend->CreateBatch(mesh.Parts()[part].vertices), mesh.Material(), blended, {}});
    _batchIndex.emplace(key, index);
    return index;
}

void RenderSystem::Bind(Renderer& renderer) {
    const Mesh& mesh = *renderer._mesh;
    renderer._bindEpoch = _epoch;
    renderer._boundMesh = &mesh;
    // Two slots per part, left unset until Submit first needs them, so a part that is never
    // see-through gets no see-through batch.
    renderer._partBatches.assign(mesh.Parts().size() * 2, kNoBatch);
    renderer.ResolvePartJoints(renderer._partJoints);
    // The list must be empty or hold one entry per part, since it is indexed by part below and in
    // Submit.
    if (renderer._partJoints.empty()) {
        renderer._localBounds = mesh.LocalBounds();
        return;
    }
    // Parts sit wherever their joints are now; box them in this object's space.
    const Matrix4 toLocal = glm::inverse(renderer.GetTransform().LocalToWorld());
    renderer._localBounds = Bounds{};
    for (std::size_t i = 0; i < mesh.Parts().size(); ++i) {
        const Transform* joint = renderer._partJoints[i].Get();
        const Matrix4 placement = joint ? toLocal * joint->LocalToWorld() : Matrix4(1.f);
        renderer._localBounds.Add(mesh.Parts()[i].bounds.Transformed(placement));
    }
}

void RenderSystem::Submit(Renderer& renderer, const Matrix4& viewProjection) {
    // Comes first because it may change the colour, whose alpha picks the batch and weakens the
    // shadow below.
    if (renderer._colorLook) renderer._colorLook->CatchUp();
    if (renderer._bindEpoch != _epoch || renderer._boundMesh != renderer._mesh) Bind(renderer);
    ++_stats.renderers;
    const Matrix4& world = renderer._transform->LocalToWorld();
    const Bounds& bounds = renderer._localBounds;
    const Vector3 centre = Vector3(world * Vector4(bounds.Center(), 1.f));
    const Vector3 extents = bounds.Extents();
    const Vector3 scale(ColumnLength(world, 0), ColumnLength(world, 1), ColumnLength(world, 2));
    // Radius of a sphere around the scaled box, so rotation does not matter: extents 2, 3, 6 at
    // scale 1 give 7, and 8.75 with the slack.
    const float reach = glm::length(extents * scale) * kCullSlack;
    const Vector4 clip = viewProjection * Vector4(centre, 1.f);
    // Compares without dividing by w, which holds for an orthographic projection. With 0.2 clip
    // units per world unit, a reach of 1 moves the limit from 1 to 1.2.
    const bool visible = std::abs(clip.x) <= 1.f + reach * _clipPerUnit.x &&
                         std::abs(clip.y) <= 1.f + reach * _clipPerUnit.y;

    if (visible) {
        ++_stats.visibleRenderers;
        const bool blended = renderer._color.a < 1.f;
        const std::size_t parts = renderer._boundMesh->Parts().size();
        const bool jointed = !renderer._partJoints.empty();
        for (std::size_t i = 0; i < parts; ++i) {
            // Part 3 uses slot 6 when opaque and 7 when see-through, so a fading renderer switches
            // batch without a new bind.
            std::uint32_t& slot = renderer._partBatches[i * 2 + (blended ? 1 : 0)];
            if (slot == kNoBatch) slot = BatchFor(*renderer._boundMesh, i, blended);
            const Transform* joint = jointed ? renderer._partJoints[i].Get() : nullptr;
            MeshInstance& instance = _batches[slot].instances.emplace_back();
            CopyColumns(joint ? joint->LocalToWorld() : world, instance);
            instance.color = renderer._packedColor;
            instance.flash = renderer._flash;
        }
    }

    // Tested apart from the mesh, since an object above the top of the screen can still have its
    // shadow in view.
    if (!renderer._castShadows || bounds.empty) return;
    const float radius = std::max(extents.x, extents.z) * std::max(scale.x, scale.z) * kShadowSpread;
    const Vector4 floorClip = viewProjection * Vector4(centre.x, 0.f, centre.z, 1.f);
    if (std::abs(floorClip.x) > 1.f + radius * _clipPerUnit.x || std::abs(floorClip.y) > 1.f + radius * _clipPerUnit.y) {
        return;
    }
    const float height = std::max(0.f, centre.y - extents.y * scale.y);
    // An underside 1.5 above the floor gives 0.75, hence an alpha of 0.45 * 0.75 = 0.3375 for an
    // opaque object. From 4.5 upwards the fade stays at 0.25.
    const float fade = std::clamp(1.f - height / kShadowFadeHeight, kMinShadowAlpha, 1.f);
    _shadows.push_back({centre.x, kShadowLift, centre.z, radius, kShadowAlpha * fade * renderer._color.a});
}

void RenderSystem::CollectScene(const Camera& camera, float aspect) {
    const Matrix4 projection = camera.ProjectionMatrix(aspect);
    const Matrix4 viewProjection = projection * camera.ViewMatrix();
    _clipPerUnit = Vector2(std::abs(projection[0][0]), std::abs(projection[1][1]));
    // Clearing keeps each vector's capacity for the next frame; batches left empty are skipped in
    // DrawScene.
    for (Batch& batch : _batches) batch.instances.clear();
    _shadows.clear();
    // Read once, so the list must not change while the loop runs.
    const std::size_t count = _renderers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The stages build on each other: a renderer must have arrived before its vectors can be
        // followed, and those before its joints. At i = 10 this asks for renderer 18, then the
        // vectors of 14, then the joints of 12.
        if (i + kFetchObjectsAhead < count) Prefetch(_renderers[i + kFetchObjectsAhead]);
        if (i + kFetchPartsAhead < count) {
            const Renderer& ahead = *_renderers[i + kFetchPartsAhead];
            PrefetchAll(ahead._partJoints);
            PrefetchAll(ahead._partBatches);
            if (ahead._colorLook) PrefetchLook(ahead._colorLook);
        }
        if (i + kFetchTransformsAhead < count) {
            const Renderer& ahead = *_renderers[i + kFetchTransformsAhead];
            if (ahead._transform) Prefetch(ahead._transform);
            for (const Ref<Transform>& joint : ahead._partJoints) Prefetch(joint.Get());
        }
        Renderer& renderer = *_renderers[i];
        if (renderer._mesh) Submit(renderer, viewProjection);
    }
    SceneView view;
    view.viewProjection = viewProjection;
    view.towardLight = kTowardLight;
    view.towardCamera = -camera.GetTransform().Forward();
    _backend->SetSceneView(view);
}

void RenderSystem::DrawScene() {
    for (const bool blendedPass : {false, true}) {
        // Shadows fall between the passes, so see-through meshes blend over a floor that is
        // already darkened.
        if (blendedPass && !_shadows.empty()) {
            _backend->DrawShadows(_shadows);
            ++_stats.shadowDrawCalls;
            _stats.shadowInstances = static_cast<int>(_shadows.size());
        }
        for (const Batch& batch : _batches) {
            if (batch.blended != blendedPass || batch.instances.empty()) continue;
            _backend->DrawBatch(batch.handle, batch.material, batch.blended, batch.instances);
            ++_stats.meshDrawCalls;
            _stats.meshInstances += static_cast<int>(batch.instances.size());
        }
    }
}

void RenderSystem::DrawUi(int width, int height) {
    UiDrawListSource* source = UiDrawListSource::Active();
    if (!source) return;
    _uiList.Clear();
    source->BuildUiDrawList(_uiList, static_cast<float>(width), static_cast<float>(height));
    if (_uiList.Commands().empty()) return;
    if (!_fontTried) {
        // Set before the search, so a missing font is searched for and reported once, not every
        // frame.
        _fontTried = true;
        const auto file = Font::FindSystemFont();
        if (file) {
            _font.Open(*file);
        } else {
            ErrorReport::Error("no font for the UI: DejaVuSans.ttf is not installed (fonts-dejavu-core); use --font");
        }
    }
    _uiBatcher.Build(_uiList, _atlas, _font);
    // Build may place new glyphs and sprites in the atlas, so the upload has to come after it and
    // before the draw.
    _atlas.Upload();
    if (_uiBatcher.Batches().empty()) return;
    _backend->DrawUi(_uiBatcher.Vertices(), _uiBatcher.Batches());
    _stats.uiDrawCalls = static_cast<int>(_uiBatcher.Batches().size());
    _stats.uiQuads = static_cast<int>(_uiBatcher.Vertices().size() / 4);
}

void RenderSystem::Render() {
    _stats = {};
    if (!_backend) return;
    // At least 1, so the aspect ratio never divides by zero.
    const int width = std::max(Screen::Width(), 1);
    const int height = std::max(Screen::Height(), 1);
    const Camera* camera = Camera::Main();
    // Without a camera the frame is still cleared, to black, and the UI still drawn.
    _backend->BeginFrame(width, height, camera ? camera->ClearColor() : Color::Black());
    if (camera) {
        CollectScene(*camera, static_cast<float>(width) / static_cast<float>(height));
        DrawScene();
    }
    DrawUi(width, height);
    _backend->EndFrame();
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/DeferredLook.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

namespace engine {

template <class T>
class Fields;

// Draws a mesh where its object is. While active and enabled it is on the
// render system's list; the render system batches it with every other
// renderer of the same mesh part, so a thousand of them cost a few draw calls.
// Designer fields: "castShadows" (default true), "color" (a tint multiplied
// into the mesh's own colours; alpha below 1 draws it see-through).
class Renderer : public Component {
public:
    bool ShadowCasting() const { return _castShadows; }
    void SetShadowCasting(bool castShadows) { _castShadows = castShadows; }
    const Color& GetColor() const {
        if (_colorLook) _colorLook->CatchUp();
        return _color;
    }
    void SetColor(const Color& color);
    // A look that writes this renderer's colour only when it is read or
    // drawn (null: none). Whoever sets one takes it away again before it goes.
    void SetColorLook(DeferredLook* look) { _colorLook = look; }
    // 0 draws the mesh's own colours, 1 pure white; for a short flash.
    float Flash() const { return _flash; }
    void SetFlash(float flash) { _flash = glm::clamp(flash, 0.f, 1.f); }
    // The mesh drawn now, or null.
    const Mesh* DrawnMesh() const { return _mesh; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    template <class T>
    static void DescribeRendererFields(Fields<T>& fields) {
        fields.Add("castShadows", &Renderer::_castShadows).Add("color", &Renderer::_color);
    }
    // Fills one entry per part of the drawn mesh: the joint it follows, or
    // null for this object's own transform. Nothing at all means every part
    // follows this object. Called when the mesh is bound, never per frame.
    virtual void ResolvePartJoints(std::vector<Ref<Transform>>& joints) const { joints.clear(); }
    // The parts are mapped to their joints again before the next frame is drawn.
    void RequestRebind() { _bindEpoch = 0; }

    const Mesh* _mesh = nullptr;

private:
    bool _castShadows = true;
    Color _color;
    float _flash = 0.f;
    DeferredLook* _colorLook = nullptr;

    // Kept by the render system.
    const Transform* _transform = nullptr;  // this object's, looked up once
    std::uint32_t _packedColor = 0xFFFFFFFFu;
    int _listIndex = -1;
    std::uint32_t _bindEpoch = 0;
    const Mesh* _boundMesh = nullptr;
    std::vector<std::uint32_t> _partBatches;  // per part: the opaque batch, then the see-through one
    std::vector<Ref<Transform>> _partJoints;
    Bounds _localBounds;  // in this object's space, as bound

    friend class RenderSystem;
};

}  // namespace engine

#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// A rigid mesh at its object's placement (a weapon, meat, a box, the floor).
// Designer field "mesh": the mesh's resource path. Bones in the mesh are ignored.
class MeshRenderer final : public Renderer {
public:
    static void DescribeFields(Fields<MeshRenderer>& fields);

    const Mesh* GetMesh() const { return _mesh; }
    void SetMesh(const Mesh* mesh) { _mesh = mesh; }
};

}  // namespace engine

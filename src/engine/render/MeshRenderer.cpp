/*
 * Registers the shared renderer fields, then "mesh", which binds straight to the _mesh pointer.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

void MeshRenderer::DescribeFields(Fields<MeshRenderer>& fields) {
    DescribeRendererFields(fields);
    fields.Add("mesh", &MeshRenderer::_mesh);
}

}  // namespace engine

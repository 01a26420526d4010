#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// A mesh of rigid parts, each following one joint transform (a stick-man's
// body or hair). The animator turns the joints; this only reads their world
// placement when drawing.
// Designer fields: "mesh" (resource path) and "bones", the child paths
// (relative to this object) of the joints the mesh's parts name in their
// "bone". They are resolved once, when the object wakes. Every stick-man mesh
// uses the same bone paths, so a fighter's body and hair can be replaced by
// any other with SetSharedMesh. A hair renderer can sit on the head joint
// itself and name no bones.
class SkinnedMeshRenderer final : public Renderer {
public:
    static void DescribeFields(Fields<SkinnedMeshRenderer>& fields);

    const Mesh* SharedMesh() const { return _mesh; }
    void SetSharedMesh(const Mesh* mesh) { _mesh = mesh; }
    const std::vector<std::string>& Bones() const { return _bones; }
    // For objects built in code; resolves the paths at once.
    void SetBones(std::vector<std::string> paths);

    void Awake() override;

protected:
    void ResolvePartJoints(std::vector<Ref<Transform>>& joints) const override;

private:
    void ResolveBones();

    std::vector<std::string> _bones;
    std::vector<Ref<Transform>> _boneTransforms;
};

}  // namespace engine

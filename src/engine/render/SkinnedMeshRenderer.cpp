/*
 * Connects the parts of a mesh to the joints they follow. Bone paths become transforms in
 * ResolveBones, and ResolvePartJoints later matches each part's bone name against those paths when
 * the mesh is bound. The two lists share their indices, so they must change together.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"

namespace engine {

void SkinnedMeshRenderer::DescribeFields(Fields<SkinnedMeshRenderer>& fields) {
    DescribeRendererFields(fields);
    fields.Add("mesh", &SkinnedMeshRenderer::_mesh).Add("bones", &SkinnedMeshRenderer::_bones);
}

void SkinnedMeshRenderer::Awake() { ResolveBones(); }

// The rebind request is needed because the joints already handed out for the parts came from the
// old list.
void SkinnedMeshRenderer::SetBones(std::vector<std::string> paths) {
    _bones = std::move(paths);
    ResolveBones();
    RequestRebind();
}

void SkinnedMeshRenderer::ResolveBones() {
    _boneTransforms.clear();
    for (const std::string& path : _bones) {
        Transform* joint = GetTransform().Find(path);
        if (!joint || path.empty()) {
            ErrorReport::Error("SkinnedMeshRenderer on '" + GetGameObject().Name() + "': bone '" + path +
                               "' is not a child path of the object");
        }
        // Added even when the lookup failed, so that index i still means the same bone in both
        // lists.
        _boneTransforms.emplace_back(joint);
    }
}

// Needs a mesh set and the bones resolved. It gives one entry per part, null when the part names
// no bone or an unlisted one; if a path is listed twice, the first wins.
void SkinnedMeshRenderer::ResolvePartJoints(std::vector<Ref<Transform>>& joints) const {
    joints.clear();
    for (const Mesh::Part& part : _mesh->Parts()) {
        Ref<Transform> joint;
        if (!part.bone.empty()) {
            bool listed = false;
            for (std::size_t i = 0; i < _bones.size() && !listed; ++i) {
                if (_bones[i] == part.bone) {
                    joint = _boneTransforms[i];
                    listed = true;
                }
            }
            if (!listed) {
                ErrorReport::Error("SkinnedMeshRenderer on '" + GetGameObject().Name() + "': " + _mesh->Name() +
                                   " names bone '" + part.bone + "', which is not in its \"bones\" list");
            }
        }
        joints.push_back(joint);
    }
}

}  // namespace engine

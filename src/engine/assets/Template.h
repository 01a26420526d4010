#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DecodeContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

// A designer-made object tree, read once from content and cloned at will.
// File form:
//   { "name": "Meat", "layer": "Default", "active": true,
//     "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//     "components": [ { "type": "Meat", "_duration": 0.35, "_model": "Model" } ],
//     "children": [ { ... }, { "template": "UI/Panel", "name": "Panel" } ] }
// A child with "template" embeds another template; its own keys override
// the embedded root's name, layer, active flag and placement, and its
// "overrides" change designer fields of components inside the embedded copy,
// by child path within the embedded template ("" is its root) and component
// type:
//   { "template": "Character/StickMan", "name": "StickMan",
//     "overrides": { "Hips/Spine/Head/Mouth": { "CapsuleCollider": { "radius": 2.9 } } } }
// A path may reach into a template embedded in the embedded one; child-path
// values name objects of the embedded template, as its own fields do. The
// outermost override of a field wins; the embedded asset itself is unchanged.
// Rotations are Euler angles in degrees.
class Template {
public:
    struct Field {
        const FieldInfo* info;
        FieldApplier apply;
    };
    struct Component {
        const TypeInfo* type;
        std::vector<Field> fields;
    };
    struct Node {
        std::string name;
        int layer = 0;
        bool active = true;
        Vector3 position{0.f};
        Quaternion rotation{1.f, 0.f, 0.f, 0.f};
        Vector3 scale{1.f};
        int parent = -1;
        std::vector<Component> components;
    };

    Template(std::string path, const Json& document);
    ~Template();

    const std::string& Path() const { return _path; }
    const std::vector<Node>& Nodes() const { return _nodes; }

    // A live clone in the running scene, awake and enabled where active.
    GameObject& Instantiate(Transform* parent) const;
    // The clone kept outside every scene, whose fields can be read (a weapon
    // template's drop weight); it never runs.
    GameObject& Prototype() const { return *_prototype.front(); }
    int PrototypeIndexOf(const GameObject& object) const;

private:
    void Compile(const Json& node, int parent, DecodeContext& context, const std::string& pathPrefix,
                 std::vector<DecodeContext::NodePath>& paths, int depth);
    void CompileComponents(const Json& node, int nodeIndex, DecodeContext& context);
    std::vector<GameObject*> Build(Scene* scene, Transform* parent,
                                   std::vector<std::unique_ptr<GameObject>>* owned) const;

    std::string _path;
    std::vector<Node> _nodes;
    std::vector<std::unique_ptr<GameObject>> _prototype;
};

}  // namespace engine

/*
 * Compiles a JSON template, along with the templates it embeds, into one flat list of nodes, and
 * builds object trees from that list. The compiler first lays out a document's whole tree and its
 * child paths, and only then compiles component fields, which may name those paths. Parents come
 * before their children in the list, and Build depends on that order. The constructor compiles and
 * then builds a prototype outside any scene; Instantiate runs the same Build against the active
 * scene, where Awake, OnEnable and the queueing of Start follow. Node, prototype object and clone
 * object share one index.
 */
#include "engine/assets/Template.h"

#include <set>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/assets/FieldCodec.h"
#include "engine/core/Errors.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Depth starts at 0 for the outermost document, so 16 levels of embedding compile and the 17th
// throws. Without this bound a template that embeds itself would recurse without end.
constexpr int kMaxNesting = 16;

// BuildNodes refuses a key that is not in this set, so a new key has to be added here as well as
// read.
const std::set<std::string, std::less<>>& NodeKeys() {
    static const std::set<std::string, std::less<>> keys{"name",     "layer",    "active",   "position",
                                                         "rotation", "scale",    "children", "components",
                                                         "template", "overrides"};
    return keys;
}

// An empty prefix adds no slash: a child of the root is "Body", not "/Body".
std::string JoinPath(const std::string& prefix, const std::string& name) {
    return prefix.empty() ? name : prefix + "/" + name;
}

// What one document contributed to the shared node list.
struct Scope {
    // Index in the whole node list of this document's root.
    int base;
    // Indices here are relative to `base` and cover the nodes of embedded templates too.
    std::vector<DecodeContext::NodePath> paths;
    // Objects written in this document itself, with their indices in the whole list. Nodes of an
    // embedded template are left out, because its own scope has already compiled their components.
    // The pointers lead into the document, which has to outlive the scope's use of them.
    std::vector<std::pair<const Json*, int>> ownNodes;
};

}  // namespace

// Appends to a node list it does not own. The list may reallocate as it grows, so nodes are held
// by index across anything that can add one.
class TemplateCompiler {
public:
    TemplateCompiler(std::vector<Template::Node>& nodes) : _nodes(nodes) {}

    // Compiles one template document as a subtree under `parent`; returns its scope.
    Scope CompileScope(const Json& document, int parent, const std::string& file, int depth) {
        if (depth > kMaxNesting) {
            throw ContentError(file + ": templates embed each other too deeply (a template embeds itself?)");
        }
        Scope scope{static_cast<int>(_nodes.size()), {}, {}};
        DecodeContext context(file, true);
        // The tree comes first and the components second, so that a field can name an object that
        // stands later in the document.
        BuildNodes(document, parent, "", true, scope, context, depth);
        context.SetNodes(&scope.paths, scope.base);
        for (const auto& [json, index] : scope.ownNodes) CompileComponents(*json, index, context);
        return scope;
    }

private:
    // Adds the object before its children, depth first. `depth` counts embedded templates, not
    // levels of children, so it is passed on unchanged to a child.
    void BuildNodes(const Json& json, int parent, const std::string& prefix, bool isRoot, Scope& scope,
                    DecodeContext& context, int depth) {
        if (!json.is_object()) context.Fail("an object describing a scene object", json);
        for (const auto& [key, value] : json.items()) {
            if (!NodeKeys().contains(key)) context.Fail("'" + key + "' is not a key of a template object");
        }
        // No node is added for the embedding object: the embedded root takes its place.
        if (json.contains("template")) {
            BuildEmbedded(json, parent, prefix, isRoot, scope, context, depth);
            return;
        }
        if (json.contains("overrides")) {
            context.Fail("'overrides' belongs to an object that embeds a template");
        }
        const int index = static_cast<int>(_nodes.size());
        _nodes.push_back({});
        // Goes through the index, since adding the children below can move the nodes.
        _nodes[index].parent = parent;
        ReadPlacement(json, _nodes[index], context);
        scope.ownNodes.emplace_back(&json, index);
        // The root's path is "" whatever its name, so paths below it never contain that name.
        const std::string path = isRoot ? std::string() : JoinPath(prefix, _nodes[index].name);
        scope.paths.push_back({path, index - scope.base});
        if (const auto children = json.find("children"); children != json.end()) {
            if (!children->is_array()) context.Fail("'children' to be a list", *children);
            for (const Json& child : *children) BuildNodes(child, index, path, false, scope, context, depth);
        }
    }

    // Compiles another template in place of this object, then lays this object's placement and
    // overrides over the result.
    void BuildEmbedded(const Json& json, int parent, const std::string& prefix, bool isRoot, Scope& scope,
                       DecodeContext& context, int depth) {
        const Json& pathValue = json["template"];
        if (!pathValue.is_string()) context.Fail("'template' to be a resource path", pathValue);
        const std::string embeddedPath = pathValue.get<std::string>();
        const Json* document = nullptr;
        // Fails again through this context, so that the error names the embedding file as well as
        // the cause.
        try {
            document = &AssetStore::Document(embeddedPath);
        } catch (const std::exception& e) {
            context.Fail(std::string("could not embed '") + embeddedPath + "' (" + e.what() + ")");
        }
        if (json.contains("children") || json.contains("components")) {
            context.Fail("an embedded template takes no 'children' or 'components' of its own");
        }
        // The embedded root hangs straight under this object's parent. Errors inside the subtree
        // name the embedded file.
        const Scope embedded = CompileScope(*document, parent, ContentRoot::DisplayName(embeddedPath), depth + 1);
        // Taken only after the subtree is compiled, as its nodes can move the list. Nothing below
        // adds a node, so the reference holds.
        Template::Node& root = _nodes[static_cast<std::size_t>(embedded.base)];
        // Keys absent here keep the values the embedded template gave its root.
        ReadPlacement(json, root, context);
        if (const auto overrides = json.find("overrides"); overrides != json.end()) {
            ApplyOverrides(*overrides, embedded, embeddedPath, root.name, context.File());
        }
        const std::string path = isRoot ? std::string() : JoinPath(prefix, root.name);
        for (const auto& inner : embedded.paths) {
            // The embedded root answers to the embedding object's own path.
            const std::string innerPath = inner.path.empty() ? path : JoinPath(path, inner.path);
            // Moves the index from the embedded base to this scope's. With bases 7 and 3, inner
            // index 2 is node 9 of the list and becomes 6 here.
            scope.paths.push_back({innerPath, inner.index + embedded.base - scope.base});
        }
    }

    // Runs after the embedded subtree is compiled, templates embedded in it
    // included, so an override replaces whatever the inner templates set.
    void ApplyOverrides(const Json& overrides, const Scope& embedded, const std::string& embeddedPath,
                        const std::string& objectName, const std::string& file) {
        // Errors name the file that wrote the override, while child paths are looked up in the
        // embedded template.
        DecodeContext context(file, true);
        context.SetNodes(&embedded.paths, embedded.base, embeddedPath);
        const std::string label = objectName + ".overrides";
        context.SetField(label);
        if (!overrides.is_object()) context.Fail("an object of child paths", overrides);
        for (const auto& [path, byType] : overrides.items()) {
            // Set again on each turn, because OverrideComponents leaves the field at the last key
            // it read.
            context.SetField(label);
            const int index = context.FindNode(path);
            if (index < 0) context.Fail("a child path within " + context.NodesOwner(), Json(path));
            Template::Node& node = _nodes[static_cast<std::size_t>(index + embedded.base)];
            OverrideComponents(node, byType, label + "[\"" + path + "\"]", context);
        }
    }

    // Changes fields of components the node already has; it cannot add a component. Fields it does
    // not name keep their values.
    static void OverrideComponents(Template::Node& node, const Json& byType, const std::string& label,
                                   DecodeContext& context) {
        context.SetField(label);
        if (!byType.is_object()) context.Fail("an object of component types", byType);
        for (const auto& [typeName, fields] : byType.items()) {
            context.SetField(label + "." + typeName);
            Template::Component& component = OverriddenComponent(node, typeName, context);
            if (!fields.is_object()) context.Fail("an object of fields", fields);
            for (const auto& [key, value] : fields.items()) {
                context.SetField(label + "." + typeName + "." + key);
                CompileField(component, key, value, context);
            }
        }
    }

    // The one component of `typeName` on the node; two would leave the
    // override ambiguous.
    static Template::Component& OverriddenComponent(Template::Node& node, const std::string& typeName,
                                                    DecodeContext& context) {
        Template::Component* found = nullptr;
        // Read only when nothing matched; the loop has then run to its end, so every component of
        // the node is listed.
        std::string present;
        for (Template::Component& component : node.components) {
            present += (present.empty() ? "" : ", ") + component.type->name;
            if (component.type->name != typeName) continue;
            if (found) {
                context.Fail("the object holds more than one " + typeName + ", so which one is unclear");
            }
            found = &component;
        }
        if (!found) {
            const std::string has = present.empty() ? "none" : present;
            context.Fail("a component of the object at that path (it has " + has + ")", Json(typeName));
        }
        return *found;
    }

    // Sets the designer field `key` of a compiled component, replacing the
    // value it had.
    static void CompileField(Template::Component& component, const std::string& key, const Json& value,
                             DecodeContext& context) {
        const FieldInfo* info = component.type->FindField(key);
        if (!info) context.Fail("a field of " + component.type->name);
        FieldApplier apply = info->compile(value, context);
        // Keeps one applier per field, so an overridden value is never applied to an instance at
        // all. The replacement keeps the old one's place in the order.
        for (Template::Field& field : component.fields) {
            if (field.info == info) {
                field.apply = std::move(apply);
                return;
            }
        }
        component.fields.push_back({info, std::move(apply)});
    }

    // Writes only the keys that are present. That lets it serve both a fresh node and an embedded
    // root that already has values.
    static void ReadPlacement(const Json& json, Template::Node& node, DecodeContext& context) {
        if (const auto v = json.find("name"); v != json.end()) {
            if (!v->is_string()) context.Fail("'name' to be a string", *v);
            node.name = v->get<std::string>();
        }
        if (const auto v = json.find("layer"); v != json.end()) node.layer = ReadLayer(*v, context);
        if (const auto v = json.find("active"); v != json.end()) {
            if (!v->is_boolean()) context.Fail("'active' to be true or false", *v);
            node.active = v->get<bool>();
        }
        // Vectors and rotations decode to constants that ignore the instance, so an empty one will
        // do.
        const InstanceContext none{};
        context.SetField("position");
        if (const auto v = json.find("position"); v != json.end()) node.position = FieldCodec<Vector3>::Decode(*v, context)(none);
        context.SetField("rotation");
        if (const auto v = json.find("rotation"); v != json.end()) node.rotation = FieldCodec<Quaternion>::Decode(*v, context)(none);
        context.SetField("scale");
        if (const auto v = json.find("scale"); v != json.end()) node.scale = FieldCodec<Vector3>::Decode(*v, context)(none);
        // Cleared so that later errors are not blamed on "scale".
        context.SetField("");
    }

    // Accepts an index or a name. A name is turned into its index at compile time, so nodes hold
    // just the number.
    static int ReadLayer(const Json& value, DecodeContext& context) {
        if (value.is_number_integer()) {
            const int layer = value.get<int>();
            if (layer < 0 || layer >= Layers::kMaxLayers) context.Fail("a layer index from 0 to 31", value);
            return layer;
        }
        if (!value.is_string()) context.Fail("a layer name", value);
        const int layer = Layers::NameToLayer(value.get<std::string>());
        if (layer < 0) context.Fail("a layer named in System/PhysicsLayers", value);
        return layer;
    }

    // Adds the components in the order of the list, which Build later uses to pair each one with
    // its fields.
    void CompileComponents(const Json& json, int nodeIndex, DecodeContext& context) {
        const auto components = json.find("components");
        if (components == json.end()) return;
        if (!components->is_array()) context.Fail("'components' to be a list", *components);
        const std::string objectName = _nodes[static_cast<std::size_t>(nodeIndex)].name;
        for (const Json& entry : *components) {
            // An error about the entry as a whole must not carry the field of the component before
            // it.
            context.SetField("");
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                context.Fail("a component with a \"type\"", entry);
            }
            const std::string typeName = entry["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            // A registered type that cannot create a component is refused like an unknown one.
            if (!type || !type->createComponent) context.Fail("a known component type", entry["type"]);
            Template::Component compiled{type, {}};
            // The JSON library keeps object keys sorted, so fields compile in key order, whatever
            // their order in the file.
            for (const auto& [key, value] : entry.items()) {
                if (key == "type") continue;
                context.SetField(objectName + "/" + typeName + "." + key);
                CompileField(compiled, key, value, context);
            }
            type->CheckRequired(entry, context, objectName + "/" + typeName + ".");
            _nodes[static_cast<std::size_t>(nodeIndex)].components.push_back(std::move(compiled));
        }
        context.SetField("");
    }

    std::vector<Template::Node>& _nodes;
};

Template::Template(std::string path, const Json& document) : _path(std::move(path)) {
    TemplateCompiler compiler(_nodes);
    // Parent -1 marks the root of the list.
    compiler.CompileScope(document, -1, ContentRoot::DisplayName(_path), 0);
    // With no scene, the prototype's objects belong to `_prototype`.
    Build(nullptr, nullptr, &_prototype);
}

Template::~Template() = default;

// The index found also fits the node list and what Build returns, since each holds one entry per
// node in the same order. Gives -1 for an object outside the prototype.
int Template::PrototypeIndexOf(const GameObject& object) const {
    for (std::size_t i = 0; i < _prototype.size(); ++i) {
        if (_prototype[i].get() == &object) return static_cast<int>(i);
    }
    return -1;
}

// There is a front object because a document that compiles adds at least its root.
GameObject& Template::Instantiate(Transform* parent) const { return *Build(&Scene::Active(), parent, nullptr).front(); }

// With a scene, the scene adopts the objects and `owned` is not used; without one, `owned` must
// not be null. Returns the objects in node order.
std::vector<GameObject*> Template::Build(Scene* scene, Transform* parent,
                                         std::vector<std::unique_ptr<GameObject>>* owned) const {
    std::vector<GameObject*> objects;
    objects.reserve(_nodes.size());
    for (const Node& node : _nodes) {
        auto created = std::unique_ptr<GameObject>(new GameObject(node.name, scene));
        GameObject& object = scene ? scene->Adopt(std::move(created)) : *owned->emplace_back(std::move(created));
        object._layer = node.layer;
        object._activeSelf = node.active;
        // Stays false until the tree is complete and its fields are set; the real value is worked
        // out further down.
        object._activeInHierarchy = false;
        Transform& transform = object._transform;
        transform._localPosition = node.position;
        transform._localRotation = node.rotation;
        transform._localScale = node.scale;
        transform.MarkLocalChanged();
        // The parent comes earlier in the list, so its object already exists. Only the root, with
        // -1, falls back to the caller's parent.
        Transform* parentTransform = node.parent >= 0 ? &objects[static_cast<std::size_t>(node.parent)]->_transform : parent;
        if (parentTransform) {
            transform.AttachToParent(parentTransform);
        } else if (scene) {
            scene->AddRoot(object);
        }
        objects.push_back(&object);
    }
    if (!objects.empty()) objects.front()->_templatePath = _path;
    try {
        // Every component exists before any field is set, so fields can name
        // components anywhere in the clone.
        for (std::size_t i = 0; i < _nodes.size(); ++i) {
            for (const Component& component : _nodes[i].components) {
                std::unique_ptr<engine::Component> created = component.type->createComponent();
                created->_hasStart = component.type->hasStart;
                objects[i]->AddComponentUnawakened(std::move(created), component.type->hasUpdate);
            }
        }
        // Holds a view of `objects`, which must not grow from here on. References to template
        // objects thus resolve to this clone, not to the prototype.
        const InstanceContext instance{objects};
        for (std::size_t i = 0; i < _nodes.size(); ++i) {
            for (std::size_t c = 0; c < _nodes[i].components.size(); ++c) {
                // Pairs by position: the loop above added the components in the node's order.
                engine::Component* added = objects[i]->_components[c].get();
                for (const Field& field : _nodes[i].components[c].fields) field.apply(added, instance);
            }
        }
    } catch (...) {
        // The scene already holds the half-built clone, so it has to be destroyed from its root.
        // Without a scene, the objects go with `owned`.
        if (scene) Destroy(objects.front());
        throw;
    }
    // A clone without a parent counts as standing under an active one.
    const bool parentActive = !parent || parent->GetGameObject().ActiveInHierarchy();
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        const int p = _nodes[i].parent;
        // Node order makes the parent's value final before a child reads it. An active root, an
        // inactive child and its active grandchild give true, false, false.
        const bool above = p >= 0 ? objects[static_cast<std::size_t>(p)]->_activeInHierarchy : parentActive;
        objects[i]->_activeInHierarchy = _nodes[i].active && above;
    }
    // The prototype stops here: its components get no Awake, OnEnable or Start from this method.
    if (!scene) return objects;
    // Every Awake of the clone runs before any OnEnable, so components can
    // reach each other's set-up.
    for (GameObject* object : objects) {
        if (!object->_activeInHierarchy) continue;
        // Counts by index and reads the size each time, since an Awake may add components to the
        // object.
        for (std::size_t c = 0; c < object->_components.size(); ++c) {
            engine::Component* component = object->_components[c].get();
            if (component->_awoken || component->IsDestroyed()) continue;
            // Set before the call, so that code reached from Awake sees it as done and this check
            // cannot run it twice.
            component->_awoken = true;
            component->Awake();
        }
    }
    for (GameObject* object : objects) {
        // Checked afresh, because an Awake above may have deactivated or destroyed the object.
        if (!object->_activeInHierarchy || object->IsDestroyed()) continue;
        for (std::size_t c = 0; c < object->_components.size(); ++c) {
            engine::Component* component = object->_components[c].get();
            // Skips a component that was already enabled along the way, so OnEnable is not
            // repeated.
            if (!component->_enabled || component->_enabledCalled || component->IsDestroyed()) continue;
            component->SetEnabledCalled(true);
            component->OnEnable();
            // Start is queued with the scene rather than called, so it has not run through this
            // loop when Instantiate returns.
            scene->QueueStart(*component);
        }
    }
    return objects;
}

}  // namespace engine

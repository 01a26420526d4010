#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
using Json = nlohmann::json;

// The objects of one template instance, in template order; child-path
// references resolve to indices into it.
struct InstanceContext {
    std::span<GameObject* const> nodes;
};

// What a field decoder knows while it reads designer content: which file and
// field it is in (for errors) and, inside a template, how child paths map to
// the template's objects.
class DecodeContext {
public:
    struct NodePath {
        std::string path;  // "Body/Weapon Mount", "" for the root
        int index;
    };

    DecodeContext(std::string file, bool inTemplate) : _file(std::move(file)), _inTemplate(inTemplate) {}

    const std::string& File() const { return _file; }
    const std::string& Field() const { return _field; }
    bool InTemplate() const { return _inTemplate; }

    void SetField(std::string field) { _field = std::move(field); }
    // `owner` names the template the paths belong to in errors.
    void SetNodes(const std::vector<NodePath>* nodes, int base, std::string owner = "this template") {
        _nodes = nodes;
        _nodeBase = base;
        _nodesOwner = std::move(owner);
    }
    const std::string& NodesOwner() const { return _nodesOwner; }
    // The index (relative to the template being decoded) of the object at a
    // child path, or -1.
    int FindNode(std::string_view path) const;
    int NodeBase() const { return _nodeBase; }

    // Throws a ContentError naming the file, the field and what was expected.
    [[noreturn]] void Fail(std::string_view expected, const Json& got) const;
    [[noreturn]] void Fail(std::string_view message) const;

private:
    std::string _file;
    std::string _field;
    bool _inTemplate;
    const std::vector<NodePath>* _nodes = nullptr;
    int _nodeBase = 0;
    std::string _nodesOwner = "this template";
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

namespace detail {
// True when T declares its own Update, so the scene calls it every frame;
// components without one cost nothing per frame.
template <class T>
constexpr bool OverridesUpdate() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
}
// Likewise for Start: only types with one (or with an Update, which waits
// for the start pass) are queued to start.
template <class T>
constexpr bool OverridesStart() {
    return !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
}
}  // namespace detail

// A node of the scene: a name, a physics layer, an active switch, a
// transform, the components it owns and (through its transform) its children.
class GameObject final : public Object {
public:
    // Scene objects come from SceneObjectMemory, on cache lines.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // A new empty object in the running scene, at the root or under `parent`.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // Moves on whenever any object's layer changes.
    static std::uint64_t LayerEdits() { return s_layerEdits; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }
    // A template's prototype: it lives outside every scene and never runs.
    bool IsPrototype() const { return _scene == nullptr; }

    template <class T>
    T& AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::unique_ptr<T>(new T());
        T& ref = *component;
        ref._hasStart = detail::OverridesStart<T>();
        AddComponentInstance(std::move(component), detail::OverridesUpdate<T>());
        return ref;
    }
    // Used by templates: adds without waking, so fields can be set first.
    void AddComponentUnawakened(std::unique_ptr<Component> component, bool hasUpdate);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) return typed;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) out.push_back(typed);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && !IsPrototype()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const Transform* child : _transform.Children()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && !IsPrototype()) return;
        GetComponents(out);
        for (const Transform* child : _transform.Children()) {
            child->GetGameObject().GetComponentsInChildren(out, includeInactive);
        }
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    bool IsDontDestroyOnLoad() const { return _dontDestroyOnLoad; }
    // The resource path of the template this object is the root of a clone
    // of ("Weapon/Axe01"); empty for everything else.
    const std::string& TemplatePath() const { return _templatePath; }

private:
    GameObject(std::string name, Scene* scene);

    void AddComponentInstance(std::unique_ptr<Component> component, bool hasUpdate);
    void WakeComponents();
    void RefreshActiveInHierarchy();
    void ApplyActivation(bool nowActive);
    void BeforeReparent();
    void AfterReparent();
    int RootIndex() const;
    void MoveRootToEnd();

    static inline std::uint64_t s_layerEdits = 0;

    // What the transform reads of a frame look at first and together; names
    // and the rest after. On 64-bit targets the transform starts 40 bytes
    // into the object (which SceneObjectMemory starts on a line), so that its
    // header ends the first line and its hot fields fill the next two.
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _dontDestroyOnLoad = false;
    Scene* _scene;
    Transform _transform;
    std::size_t _sceneIndex = 0;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _name;
    std::string _templatePath;

    friend class Scene;
    friend class Component;
    friend class Transform;
    friend class Template;
    friend void Destroy(GameObject* object);
    friend void DontDestroyOnLoad(GameObject* object);
};

// Marks the object and everything below it destroyed at once (it leaves the
// scene, its routines end, handles to it read as gone); the memory is freed
// at the end of the frame. Destroying twice or destroying null does nothing.
void Destroy(GameObject* object);
// Keeps the object's root across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine

/*
 * Creates scene objects and carries activation down the tree. _activeInHierarchy combines an
 * object's own switch with its parent's; when it changes, ApplyActivation runs the component
 * hooks, then visits the children. The reparenting steps keep the scene's root list to parentless
 * objects and refresh activation afterwards. Prototypes have no scene, so these paths turn back
 * before using _scene. Flags are set before the hooks they stand for, because a hook may call back
 * into the same object.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObjectMemory.h"
#include "engine/time/Routine.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene)
    : _scene(scene), _transform(*this), _name(std::move(name)) {}

GameObject::~GameObject() = default;

void* GameObject::operator new(std::size_t size) { return SceneObjectMemory::Allocate(size); }

void GameObject::operator delete(void* block, std::size_t size) noexcept { SceneObjectMemory::Release(block, size); }

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene& scene = Scene::Active();
    GameObject& object = scene.Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), &scene)));
    // Joins the roots even when a parent is given, since BeforeReparent takes a parentless object
    // out of that list.
    scene.AddRoot(object);
    if (parent) object._transform.SetParent(parent, false);
    return &object;
}

void GameObject::SetLayer(int layer) {
    if (layer == _layer) return;
    _layer = layer;
    ++s_layerEdits;
}

void GameObject::AddComponentInstance(std::unique_ptr<Component> component, bool hasUpdate) {
    Component& added = *component;
    AddComponentUnawakened(std::move(component), hasUpdate);
    if (_activeInHierarchy && !IsPrototype()) {
        added._awoken = true;
        added.Awake();
        // Awake may have disabled or destroyed the component, switched the object off, or already
        // caused OnEnable by toggling itself.
        if (added._enabled && !added.IsDestroyed() && _activeInHierarchy && !added._enabledCalled) {
            added.SetEnabledCalled(true);
            added.OnEnable();
            _scene->QueueStart(added);
        }
    }
}

void GameObject::AddComponentUnawakened(std::unique_ptr<Component> component, bool hasUpdate) {
    component->Attach(*this);
    _transform.MarkTreeChanged();
    // Must come before the push_back, which moves the pointer away and leaves `component` null.
    if (hasUpdate && !IsPrototype()) _scene->RegisterUpdatable(*component);
    _components.push_back(std::move(component));
}

void GameObject::WakeComponents() {
    // Index loop: an Awake may add components to this very object.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (!c->_awoken && !c->IsDestroyed()) {
            c->_awoken = true;
            c->Awake();
        }
    }
    // A second pass, so that OnEnable called here finds the sibling components already awake. The
    // object's state is read each time, as an earlier OnEnable may have switched it off.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_enabled && !c->_enabledCalled && !c->IsDestroyed() && _activeInHierarchy) {
            c->SetEnabledCalled(true);
            c->OnEnable();
            if (!c->_started) _scene->QueueStart(*c);
        }
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _transform.MarkTreeChanged();
    if (IsPrototype()) {
        _activeInHierarchy = active;
        return;
    }
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform.Parent();
    // With its own switch on under an inactive parent, this gives false; with its own switch off,
    // the parent's state makes no difference.
    const bool nowActive = _activeSelf && (parent ? parent->GetGameObject()._activeInHierarchy : true);
    if (nowActive == _activeInHierarchy) return;
    ApplyActivation(nowActive);
}

void GameObject::ApplyActivation(bool nowActive) {
    _activeInHierarchy = nowActive;
    if (IsDestroyed()) return;
    if (nowActive) {
        WakeComponents();
    } else {
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            // Outside the _enabledCalled test because SetEnabled does not stop routines: a
            // component disabled earlier may still own some.
            if (c->_firstRoutine != 0) RoutineScheduler::Get().StopAllOwnedBy(*c);
            if (c->_enabledCalled) {
                c->SetEnabledCalled(false);
                c->OnDisable();
            }
        }
    }
    // Children follow unless a callback above already changed this object again.
    if (_activeInHierarchy != nowActive) return;
    for (std::size_t i = 0; i < _transform._children.size(); ++i) {
        GameObject& child = _transform._children[i]->GetGameObject();
        // A child whose own switch is off stays inactive when its parent wakes, so its whole
        // subtree is skipped.
        const bool childActive = child._activeSelf && nowActive;
        if (child._activeInHierarchy != childActive) child.ApplyActivation(childActive);
    }
}

void GameObject::BeforeReparent() {
    if (!IsPrototype() && !_transform.Parent()) _scene->RemoveRoot(*this);
}

void GameObject::AfterReparent() {
    if (IsPrototype()) return;
    if (!_transform.Parent()) _scene->AddRoot(*this);
    RefreshActiveInHierarchy();
}

int GameObject::RootIndex() const {
    if (IsPrototype()) return 0;
    const auto& roots = _scene->_roots;
    // An object missing from the list gives the list's size.
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::MoveRootToEnd() {
    if (IsPrototype()) return;
    _scene->RemoveRoot(*this);
    _scene->AddRoot(*this);
}

void Destroy(GameObject* object) {
    if (!object || object->IsDestroyed() || object->IsPrototype()) return;
    object->_scene->DestroyObject(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed() || object->IsPrototype()) return;
    // The mark goes on the topmost ancestor as the tree stands now; reparenting does not move it.
    object->_transform.Root().GetGameObject()._dontDestroyOnLoad = true;
}

}  // namespace engine

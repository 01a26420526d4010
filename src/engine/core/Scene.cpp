#include "engine/core/Scene.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"

namespace engine {

Scene& Scene::Active() {
    static Scene scene;
    return scene;
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->_sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
    return *_objects.back();
}

void Scene::AddRoot(GameObject& object) { _roots.push_back(&object); }

void Scene::RemoveRoot(GameObject& object) {
    const auto it = std::find(_roots.begin(), _roots.end(), &object);
    if (it != _roots.end()) _roots.erase(it);
}

void Scene::RegisterUpdatable(Component& component) {
    component._updateIndex = static_cast<int>(_updatables.size());
    _updatables.push_back(&component);
    _updatablesOn.push_back(component._enabledCalled);
}

void Scene::UnregisterUpdatable(Component& component) {
    if (component._updateIndex < 0) return;
    _updatables[static_cast<std::size_t>(component._updateIndex)] = nullptr;
    _updatablesOn[static_cast<std::size_t>(component._updateIndex)] = false;
    component._updateIndex = -1;
    _updatablesHaveHoles = true;
}

void Scene::NoteUpdatableOn(const Component& component) {
    _updatablesOn[static_cast<std::size_t>(component._updateIndex)] = component._enabledCalled;
}

void Scene::QueueStart(Component& component) {
    // A component with neither Start nor Update has nothing to wait for.
    if (component._hasStart || component._updateIndex >= 0) _pendingStart.push_back(&component);
}

void Scene::Bury(GameObject& object) {
    // Swap-remove from the live list; the object keeps its memory until FreeDestroyed.
    const std::size_t index = object._sceneIndex;
    std::unique_ptr<GameObject> owned = std::move(_objects[index]);
    if (index + 1 != _objects.size()) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_sceneIndex = index;
    }
    _objects.pop_back();
    _graveyard.push_back(std::move(owned));
}

namespace {
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) CollectSubtree(child->GetGameObject(), out);
}
}  // namespace

void Scene::DestroyObject(GameObject& object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // Everything reads as gone before any callback can look at it.
    for (GameObject* node : subtree) {
        node->MarkDestroyed();
        node->_transform.MarkDestroyed();
        for (auto& c : node->_components) c->MarkDestroyed();
    }
    for (GameObject* node : subtree) {
        for (std::size_t i = 0; i < node->_components.size(); ++i) {
            Component* c = node->_components[i].get();
            if (c->_firstRoutine != 0) RoutineScheduler::Get().StopAllOwnedBy(*c);
            UnregisterUpdatable(*c);
            if (c->_enabledCalled) {
                c->SetEnabledCalled(false);
                Guarded("OnDisable", [c] { c->OnDisable(); });
            }
        }
    }
    // It leaves the scene now; the memory goes at the end of the frame.
    if (object._transform.Parent()) {
        object._transform.DetachFromParent();
    } else {
        RemoveRoot(object);
    }
    for (GameObject* node : subtree) Bury(*node);
}

void Scene::RunUpdate() {
    // Components queued by a Start wait for the next frame. The queue is worked
    // in place, so it keeps its high-water size and a late first wake-up does
    // not allocate.
    const std::size_t queued = _pendingStart.size();
    for (std::size_t i = 0; i < queued; ++i) {
        Component* c = _pendingStart[i];
        // A component queued twice, destroyed or switched off since is skipped;
        // it is queued again when it next becomes active.
        if (c->IsDestroyed() || c->_started || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        if (c->_hasStart) Guarded("Start", [c] { c->Start(); });
    }
    _pendingStart.erase(_pendingStart.begin(), _pendingStart.begin() + static_cast<std::ptrdiff_t>(queued));

    // Components added during this pass have not started and wait for the next frame.
    for (std::size_t i = 0; i < _updatables.size(); ++i) {
        if (!_updatablesOn[i]) continue;
        Component* c = _updatables[i];
        if (!c->_started || !c->_enabled || !c->_gameObject->_activeInHierarchy) continue;
        Guarded("Update", [c] { c->Update(); });
    }
    if (_updatablesHaveHoles) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _updatables.size(); ++i) {
            Component* c = _updatables[i];
            if (!c) continue;
            c->_updateIndex = static_cast<int>(kept);
            _updatables[kept] = c;
            _updatablesOn[kept] = _updatablesOn[i];
            ++kept;
        }
        _updatables.resize(kept);
        _updatablesOn.resize(kept);
        _updatablesHaveHoles = false;
    }
}

void Scene::FreeDestroyed() {
    // OnDestroy may destroy more objects; keep going until none are left.
    while (!_graveyard.empty()) {
        // Queued starts of components about to be freed must not be touched again.
        std::erase_if(_pendingStart, [](Component* c) { return c->IsDestroyed(); });
        _freeingNow.swap(_graveyard);
        for (auto& object : _freeingNow) {
            for (auto& c : object->_components) {
                Component* component = c.get();
                Guarded("OnDestroy", [component] { component->OnDestroy(); });
            }
        }
        _freeingNow.clear();
    }
}

void Scene::DestroyAllButKept() {
    std::vector<GameObject*> roots = _roots;
    for (GameObject* root : roots) {
        if (!root->IsDontDestroyOnLoad()) Destroy(root);
    }
}

void Scene::Clear() {
    std::vector<GameObject*> roots = _roots;
    for (GameObject* root : roots) Destroy(root);
    FreeDestroyed();
    _pendingStart.clear();
    _updatables.clear();
    _updatablesOn.clear();
    _updatablesHaveHoles = false;
}

GameObject* Scene::Find(const char* name) const {
    for (const auto& object : _objects) {
        if (std::strcmp(object->Name().c_str(), name) == 0) return object.get();
    }
    return nullptr;
}

}  // namespace engine

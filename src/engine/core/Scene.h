#pragma once

#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;

// The running world: owns every live scene object, keeps the roots in order,
// calls Start and Update, and frees destroyed objects at the end of a frame.
class Scene {
public:
    static Scene& Active();

    const std::vector<GameObject*>& Roots() const { return _roots; }
    std::size_t ObjectCount() const { return _objects.size(); }

    // Start for components that have not started, then Update for every
    // active and enabled component that has one, in the order they were added.
    void RunUpdate();
    // Calls OnDestroy and frees everything destroyed since the last call.
    void FreeDestroyed();
    // Destroys every root that is not kept across loads.
    void DestroyAllButKept();
    // Destroys and frees everything, kept objects too (tests, shutdown).
    void Clear();

    GameObject* Find(const char* name) const;

private:
    GameObject& Adopt(std::unique_ptr<GameObject> object);
    void RegisterUpdatable(Component& component);
    void UnregisterUpdatable(Component& component);
    void NoteUpdatableOn(const Component& component);
    void QueueStart(Component& component);
    void Bury(GameObject& object);
    void DestroyObject(GameObject& object);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _updatables;
    // Beside each updatable, whether it is switched on (OnEnable ran and
    // OnDisable has not): most of a crowd's updatables are off, and the
    // update pass skips them from this dense list without reading them.
    std::vector<bool> _updatablesOn;
    bool _updatablesHaveHoles = false;
    std::vector<Component*> _pendingStart;
    std::vector<std::unique_ptr<GameObject>> _graveyard;
    std::vector<std::unique_ptr<GameObject>> _freeingNow;

    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Template;
    friend void Destroy(GameObject* object);
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Routine;
struct RoutineHandle;

// Behaviour attached to a scene object. The scene calls the hooks:
// Awake once when the component first exists on an active object, OnEnable /
// OnDisable when it becomes (in)active, Start before its first Update, Update
// every frame while active and enabled, OnDestroy just before it is freed.
class Component : public Object {
public:
    // A crowd's components are visited every frame: they come from
    // PooledMemory, on huge pages.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Runs the routine's first step inside this call. The routine then belongs
    // to this component: it ends when the component's object (or a parent) is
    // switched off or destroyed. Returns an empty handle when this component is
    // not active.
    RoutineHandle StartRoutine(Routine routine);
    // Stopping an ended, foreign or empty handle does nothing.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Hooks called by the scene, never by game code. They are public so that
    // the scene can tell at compile time which types have an Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    // Called by the trigger world for every component of both objects of a
    // pair that started overlapping.
    virtual void OnTriggerEnter(Collider& /*other*/) {}

protected:
    Component() = default;

private:
    void Attach(GameObject& owner) { _gameObject = &owner; }
    // Every change of _enabledCalled goes through here, so that the scene's
    // update list knows which of its components may run without reading them.
    void SetEnabledCalled(bool called);

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool _hasStart = false;       // its type declares its own Start
    int _updateIndex = -1;        // position in the scene's update list, or -1
    std::uint32_t _firstRoutine = 0;  // head of the routines this component owns

    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;
    friend class Template;
};

}  // namespace engine

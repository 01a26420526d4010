#pragma once

#include <functional>

namespace engine {
class GameObject;
}

namespace Korvo_Project {

// What a pooled item offers its pool.
class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    // The item's own scene object; the pool destroys it on release.
    virtual engine::GameObject* GO() = 0;
    // Once, right after the item is cloned; returnPool gives this very item back.
    virtual void OnCreate(std::function<void()> returnPool) = 0;
    // Each time the item is handed out.
    virtual void OnGet() = 0;
    // Each time the item goes back, and once more when the pool is released.
    virtual void OnReturn() = 0;
};

}  // namespace Korvo_Project

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Which component types answer which clip events. A type registers each of
// its handlers once, at start-up:
//     engine::AnimationEvents::Register<StickMan>("OnHitBoxAniEvent", &StickMan::OnHitBoxAniEvent);
// An Animator, when it starts, looks up the handlers of its clips' events
// among the components of its own object; raising an event then walks that
// short list. Registering a type's handler for an event again replaces it.
class AnimationEvents {
public:
    struct Handler {
        std::string eventName;
        std::type_index type;
        bool (*accepts)(const Component& component);
        std::function<void(Component& component)> invoke;
    };

    template <class T>
    static void Register(std::string eventName, void (T::*handler)()) {
        static_assert(std::is_base_of_v<Component, T>, "event handlers belong to components");
        Add(Handler{std::move(eventName), typeid(T),
                    [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                    [handler](Component& c) { (static_cast<T&>(c).*handler)(); }});
    }

    // Every handler of `eventName` that `component` answers, appended to `out`.
    // The pointers stay valid for the rest of the run.
    static void Collect(std::string_view eventName, const Component& component, std::vector<const Handler*>& out);

private:
    static void Add(Handler handler);
};

}  // namespace engine

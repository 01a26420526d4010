#pragma once

#include <functional>
#include <string>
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

    // Every handler that `component` answers, whatever its event, in the order
    // they were first registered. Which handlers a component answers depends
    // only on its type, so the list is worked out once per type. The list lives
    // until the next Register; the handlers in it for the rest of the run.
    static const std::vector<const Handler*>& HandlersOf(const Component& component);

private:
    static void Add(Handler handler);
};

}  // namespace engine

#include "engine/animation/AnimationEvents.h"

#include <deque>
#include <typeinfo>
#include <unordered_map>

namespace engine {
namespace {
// A deque keeps every handler at its address while more are registered.
std::deque<AnimationEvents::Handler>& Handlers() {
    static std::deque<AnimationEvents::Handler> handlers;
    return handlers;
}

// Keyed by the address of the type's info, which is cheap to hash and compare
// where type names are not: a type whose info has two addresses just gets two
// equal entries.
std::unordered_map<const std::type_info*, std::vector<const AnimationEvents::Handler*>>& HandlersByType() {
    static std::unordered_map<const std::type_info*, std::vector<const AnimationEvents::Handler*>> byType;
    return byType;
}
}  // namespace

void AnimationEvents::Add(Handler handler) {
    HandlersByType().clear();
    for (Handler& existing : Handlers()) {
        if (existing.type == handler.type && existing.eventName == handler.eventName) {
            existing.accepts = handler.accepts;
            existing.invoke = std::move(handler.invoke);
            return;
        }
    }
    Handlers().push_back(std::move(handler));
}

const std::vector<const AnimationEvents::Handler*>& AnimationEvents::HandlersOf(const Component& component) {
    const auto [entry, added] = HandlersByType().try_emplace(&typeid(component));
    if (added) {
        for (const Handler& handler : Handlers()) {
            if (handler.accepts(component)) entry->second.push_back(&handler);
        }
    }
    return entry->second;
}

}  // namespace engine

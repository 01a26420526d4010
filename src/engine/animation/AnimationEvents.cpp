/*
 * Keeps one process-wide list of event handlers, identified by component type and event name, and
 * picks out those that a given component accepts.
 */
#include "engine/animation/AnimationEvents.h"

#include <deque>

namespace engine {
namespace {
// A deque keeps every handler at its address while more are registered.
std::deque<AnimationEvents::Handler>& Handlers() {
    static std::deque<AnimationEvents::Handler> handlers;
    return handlers;
}
}  // namespace

void AnimationEvents::Add(Handler handler) {
    for (Handler& existing : Handlers()) {
        // Replacing in place keeps the handler's address, so pointers already handed out by
        // Collect call the new function.
        if (existing.type == handler.type && existing.eventName == handler.eventName) {
            existing.accepts = handler.accepts;
            existing.invoke = std::move(handler.invoke);
            return;
        }
    }
    Handlers().push_back(std::move(handler));
}

// The accepts test is a dynamic_cast, so a component also matches handlers registered for its base
// classes.
void AnimationEvents::Collect(std::string_view eventName, const Component& component,
                              std::vector<const Handler*>& out) {
    for (const Handler& handler : Handlers()) {
        if (handler.eventName == eventName && handler.accepts(component)) out.push_back(&handler);
    }
}

}  // namespace engine

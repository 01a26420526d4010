#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to a scene object, transform or component. It reads as gone
// (null) from the moment its target is destroyed, even before the memory is
// freed at the end of the frame.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
        : _target(target),
          _slot(target ? target->Slot() : 0),
          _generation(target ? target->Generation() : 0) {
        if (target && target->IsDestroyed()) _target = nullptr;
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return _target && ObjectTable::IsAlive(_slot, _generation) ? _target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* target = Get();
        assert(target && "dereferenced a Ref whose target is gone");
        return target;
    }
    T& operator*() const { return *operator->(); }
    void Reset() { _target = nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _target = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// A sound asked for by name and found once: later requests skip the lookup
// until the sounds are loaded again. Keep one for a sound played often (a
// crowd asks for thousands a frame); the name must outlive it.
class SoundRef {
public:
    explicit constexpr SoundRef(std::string_view name) : _name(name) {}
    std::string_view Name() const { return _name; }

private:
    friend class AudioSystem;
    std::string_view _name;
    int _id = -1;
    std::uint32_t _load = 0;  // the load it was found in; 0 never
};

}  // namespace engine

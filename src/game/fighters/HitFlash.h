#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Renderer;
template <class T>
class Fields;
}  // namespace engine

namespace Korvo_Project {

// Turns a fighter white for a moment when it is hit, so the player sees who
// lost a life even in a crowd: everything drawn below this object (body,
// hair, held weapon) jumps to white and eases back to its colours.
class HitFlash final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<HitFlash>& fields);

    void Awake() override;
    void Play();
    float Duration() const { return _duration; }

    // A fighter switched off mid-flash (its death) comes back in its own colours.
    void OnDisable() override { SetFlash(0.f); }

private:
    static constexpr std::size_t LIT_ROOM = 8;

    engine::Routine Co_Flash();
    void SetFlash(float amount);
    // The renderers below this object, looked up again only when the
    // subtree has changed since (a weapon taken, a part switched off).
    void FindLit();

    float _duration = 0.18f;
    std::vector<engine::Ref<engine::Renderer>> _lit;
    std::uint64_t _litTreeVersion = 0;  // the subtree's version when _lit was found; 0: never
    engine::RoutineHandle _flashCo;
};

}  // namespace Korvo_Project

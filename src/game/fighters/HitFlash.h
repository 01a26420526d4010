#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/AgeingRecords.h"
#include "engine/tween/LookRoom.h"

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
    // A playing flash, aged by the tween stage from the frame after the hit,
    // with the clock and sums of a routine resumed every frame.
    struct Look {
        const engine::Ref<engine::Renderer>* lit;
        std::uint32_t litCount;
        float age;  // summed in float, frame by frame
        float duration;

        bool Show(double deltaTime);
        void Prefetch(double deltaTime) const;
    };

    static void DescribeFields(engine::Fields<HitFlash>& fields);

    // Out of line, with the list of its looks: making one makes room there.
    HitFlash();
    ~HitFlash() override;
    void Awake() override;
    void Play();
    float Duration() const { return _duration; }
    bool IsPlaying() const { return _look != engine::AgeingRecords<Look>::kNotPlaying; }

    // A fighter switched off mid-flash (its death) comes back in its own colours.
    void OnDisable() override;

private:
    static constexpr std::size_t LIT_ROOM = 8;

    // The renderers below this object, looked up again only when the
    // subtree has changed since (a weapon taken, a part switched off). They
    // stay as they are while a flash plays: its record reads them.
    void FindLit();

    float _duration = 0.18f;
    std::vector<engine::Ref<engine::Renderer>> _lit;
    std::uint64_t _litTreeVersion = 0;  // the subtree's version when _lit was found; 0: never
    std::uint32_t _look = engine::AgeingRecords<Look>::kNotPlaying;  // its record while it plays
    [[no_unique_address]] engine::LookRoom<engine::AgeingRecords<Look>> _room;
};

}  // namespace Korvo_Project

#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/tween/AgeingRecords.h"
#include "engine/tween/LookRoom.h"
#include "engine/tween/Tween.h"

namespace engine {
class Canvas;
class Slider;
class UiGroup;
struct UiRect;
class TextLabel;
template <class T>
class Fields;
}  // namespace engine

namespace Korvo_Project {

// The small panel floating over a fighter: life bar, name and level. It
// shows what its controller tells it; the player's level label bounces.
// A lost life stays on the bar for a moment in a light trail that then
// drains away, so a hit reads as a tick down rather than a jump.
class StickManPanel final : public engine::Component {
public:
    // A trail holding and then draining, aged by the tween stage from the
    // frame after the hit, with the clock and sums of a routine that waited
    // out the hold and then stepped every frame.
    struct TrailLook {
        engine::Slider* trail;
        const engine::Slider* bar;
        double held;  // summed in double, as a routine's wait is
        float from;   // the trail's value when the drain began
        float age;    // of the drain, summed in float
        bool draining;

        bool Show(double deltaTime);
        void Prefetch(double deltaTime) const;
    };

    static void DescribeFields(engine::Fields<StickManPanel>& fields);

    void Init(int lifeCount, int level, const std::string& name);
    void Release();
    void Respawn(int lifeCount);
    void CutHPBar(float damage);
    void SetLevelText(int level, bool isBounce);

    // For the crowd of panels (StickManPanelCrowd): where it was last drawn,
    // its fade, and whether it is drawn over every other panel.
    bool IsPlaced() const;
    const engine::UiRect& ScreenBounds() const;
    float CrowdAlpha() const;
    void SetCrowdAlpha(float alpha);
    void SetOnTop(bool onTop);

    // Out of line, with the list of its looks: making one makes room there.
    StickManPanel();
    ~StickManPanel() override;
    void Awake() override;
    // A panel switched off (its fighter's death) leaves its trail where it is.
    void OnDisable() override;
    bool IsTrailPlaying() const { return _trail != engine::AgeingRecords<TrailLook>::kNotPlaying; }

private:
    static constexpr float BOUNCE_SCALE = 1.2f;
    static constexpr float BOUNCE_HALF_SECONDS = 0.07f;
    static constexpr float TRAIL_HOLD_SECONDS = 0.3f;
    static constexpr float TRAIL_DRAIN_SECONDS = 0.35f;

    void InitTween();
    // A fighter with a single life shows no bar.
    void ResetHPBar(int lifeCount);
    void SetNameText(const std::string& name);
    void StopTrail();

    engine::Slider* SLD_HPBar = nullptr;
    engine::TextLabel* TMP_Name = nullptr;
    engine::TextLabel* TMP_Level = nullptr;
    engine::Tween _levelUpTween;
    // Optional: the bar's trail, drawn behind its fill.
    engine::Slider* SLD_HPTrail = nullptr;
    std::uint32_t _trail = engine::AgeingRecords<TrailLook>::kNotPlaying;  // its record while it plays
    engine::Canvas* _canvas = nullptr;
    engine::UiGroup* _group = nullptr;
    [[no_unique_address]] engine::LookRoom<engine::AgeingRecords<TrailLook>> _trailRoom;
};

}  // namespace Korvo_Project

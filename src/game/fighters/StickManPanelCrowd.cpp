/*
 * Sets the alpha of each overhead panel for one frame. The player's panel claims its screen area
 * first, then the others are visited by growing ground distance, each tested against the areas
 * claimed so far. Distance and coverage give a target alpha that the panel eases toward, and only
 * a target above one half claims space against those that follow.
 */
#include "game/fighters/StickManPanelCrowd.h"

#include <algorithm>

#include "game/fighters/StickManPanel.h"

namespace Korvo_Project {
namespace {

float OverlapArea(const engine::UiRect& a, const engine::UiRect& b) {
    const engine::Vector2 low = glm::max(a.min, b.min);
    const engine::Vector2 high = glm::min(a.Max(), b.Max());
    // Rectangles that miss each other give a negative size on some axis; zeroing it keeps two
    // negatives from multiplying into a false overlap.
    const engine::Vector2 size = glm::max(high - low, engine::Vector2(0.f));
    return size.x * size.y;
}

float FlatDistance(engine::Vector3 a, engine::Vector3 b) { return glm::length(engine::Vector2(a.x - b.x, a.z - b.z)); }

}  // namespace

float StickManPanelCrowd::TargetAlpha(float distance, float cameraSize, bool covered) {
    if (covered) return HIDDEN_ALPHA;
    const float start = FADE_START * cameraSize;
    const float end = FADE_END * cameraSize;
    // With cameraSize 10 the fade runs from 7 to 12, so a distance of 9.5 gives t = 0.5 and an
    // alpha of 0.575. The 1e-3 floor keeps the division finite at cameraSize 0.
    const float t = std::clamp((distance - start) / std::max(end - start, 1e-3f), 0.f, 1.f);
    return 1.f + (HIDDEN_ALPHA - 1.f) * t;
}

bool StickManPanelCrowd::Covered(const engine::UiRect& rect) const {
    const float area = rect.size.x * rect.size.y;
    if (area <= 0.f) return false;
    // Overlaps are compared one by one, not summed: two shown panels hiding 20% each leave this
    // one uncovered.
    for (const engine::UiRect& shown : _shown) {
        if (OverlapArea(rect, shown) > MAX_COVERED * area) return true;
    }
    return false;
}

void StickManPanelCrowd::Update(StickManPanel& player, engine::Vector3 playerPosition, std::vector<Member>& others,
                                float cameraSize, float deltaTime) {
    const float ease = std::clamp(deltaTime * EASE_RATE, 0.f, 1.f);
    _shown.clear();
    player.SetOnTop(true);
    player.SetCrowdAlpha(1.f);
    if (player.IsPlaced()) _shown.push_back(player.ScreenBounds());

    std::sort(others.begin(), others.end(), [playerPosition](const Member& a, const Member& b) {
        return FlatDistance(a.position, playerPosition) < FlatDistance(b.position, playerPosition);
    });
    for (const Member& member : others) {
        StickManPanel& panel = *member.panel;
        if (!panel.IsPlaced()) continue;
        const bool covered = Covered(panel.ScreenBounds());
        const float target = TargetAlpha(FlatDistance(member.position, playerPosition), cameraSize, covered);
        const float alpha = panel.CrowdAlpha() + (target - panel.CrowdAlpha()) * ease;
        panel.SetCrowdAlpha(alpha);
        // A panel that is mostly there keeps its place; fainter ones give way.
        if (target > 0.5f) _shown.push_back(panel.ScreenBounds());
    }
}

}  // namespace Korvo_Project

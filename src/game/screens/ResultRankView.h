#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class Fields;
class Button;
class Image;
class RectTransform;
class Sprite;
class TextLabel;
class UiGroup;
}  // namespace engine

namespace Korvo_Project {

class Player;
class ResultRankCard;
class StickMan;

// Shown when the match time runs out: the halo, the ranking panel and the
// tap-to-continue button pop in one after another over the final ranking,
// the player's kills and a picture of how it went; a tap fades to black and
// hands back.
class ResultRankView final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<ResultRankView>& fields);

    static constexpr float POP_IN_DURATION = 0.5f;
    static constexpr int MEDAL_COUNT = 3;

    // `stickMens` sorted by rank, rank 1 first. doneCallback comes once,
    // after the tap and the fade to black.
    void Show(std::function<void()> doneCallback, const Player& player, const std::vector<StickMan*>& stickMens);

    const engine::UiGroup& CanvasGroup() const { return *_canvasGroup; }
    const engine::Button& TapToContinue() const { return *TMP_TapToConinue; }
    const engine::RectTransform& Halo() const { return *_halo; }
    const engine::RectTransform& CardParent() const { return *_cardParent; }
    const engine::Image& Man() const { return *IMG_Man; }
    const engine::TextLabel& KilledLabel() const { return *TMP_Killed; }
    const std::vector<ResultRankCard*>& Cards() const { return _cards; }
    const engine::Sprite* GoodMan() const { return _goodMan; }
    const engine::Sprite* BadMan() const { return _badMan; }
    const engine::Sprite* PlayerCardBG() const { return _playerCardBG; }
    const engine::Sprite* AICardBG() const { return _aiCardBG; }
    const engine::Sprite* MedalFor(std::size_t position) const;

private:
    // Each part that pops in is heard, a step higher than the one before.
    static engine::Tween PopIn(engine::Transform& target, int step);
    void FillCards(const std::vector<StickMan*>& stickMens);
    // Fills one row per fighter up to the number of rows; returns how many.
    std::size_t FillTopRows(const std::vector<StickMan*>& stickMens, bool& playerShown);
    void PopInCards(std::function<void()> doneCallback);
    void PopInButton(std::function<void()> doneCallback);
    void ConnectButton(std::function<void()> doneCallback);
    void OnTapToContinue(const std::function<void()>& doneCallback);
    void Hide(const std::function<void()>& doneCallback);

    engine::RectTransform* _halo = nullptr;
    engine::RectTransform* _cardParent = nullptr;
    engine::UiGroup* _canvasGroup = nullptr;
    engine::Button* TMP_TapToConinue = nullptr;
    const engine::Sprite* _goodMan = nullptr;
    const engine::Sprite* _badMan = nullptr;
    engine::Image* IMG_Man = nullptr;
    engine::TextLabel* TMP_Killed = nullptr;
    const engine::Sprite* _playerCardBG = nullptr;
    const engine::Sprite* _aiCardBG = nullptr;
    std::vector<const engine::Sprite*> _medals;
    std::vector<ResultRankCard*> _cards;
};

}  // namespace Korvo_Project

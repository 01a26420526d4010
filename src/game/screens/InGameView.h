#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
template <class T>
class Fields;
class FloatingJoystick;
class TextLabel;
class UiGroup;
}  // namespace engine

namespace Korvo_Project {

class InGameRankCard;
class StickMan;

// The screen over the arena while a match runs: time left, the player's
// kills, the three leading fighters (plus the player's own card when the
// player is not among them) and the floating joystick. It decides nothing
// about the match; it only shows what the match hands it.
class InGameView final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<InGameView>& fields);

    // Where the stick points: x right, y up, zero while nobody holds it.
    engine::Vector2 StickDir() const;

    void SetLeftTime(float leftTime);
    void SetKillText(int killCount);
    // `stickMens` sorted by rank, rank 1 first.
    void SetRankCardPanel(const std::vector<StickMan*>& stickMens);
    // At once, without a fade; the callback (if any) runs inside this call.
    void Hide(const std::function<void()>& doneCallback);
    void Show();

    void Update() override;

    static constexpr int TOP_CARD_COUNT = 3;

    bool IsUIOff() const { return _isUIOff; }
    const engine::Color& PlayerCardColor() const { return _playerCardColor; }
    const engine::Color& AICardColor() const { return _aiCardColor; }
    const engine::UiGroup& CanvasGroup() const { return *_canvasGroup; }
    const engine::TextLabel& LeftTimeLabel() const { return *TMP_LeftTime; }
    const engine::TextLabel& KillLabel() const { return *TMP_Kill; }
    const std::vector<InGameRankCard*>& RankCards() const { return _rankCards; }
    const InGameRankCard& PlayerRankCard() const { return *_playerRankCard; }

private:
    // "mm:ss", both parts rounded down; minutes are not capped.
    static std::string TimeToText(float leftTime);
    // Fills the top cards from the list; true when one of them shows the player.
    bool FillTopCards(const std::vector<StickMan*>& stickMens);
    void ShowPlayerCard(const std::vector<StickMan*>& stickMens);
    const engine::Color& CardColor(const StickMan& stickMan) const;
    void ToggleUI();

    engine::Color _playerCardColor = engine::Color::White();
    engine::Color _aiCardColor = engine::Color::White();
    engine::UiGroup* _canvasGroup = nullptr;
    engine::FloatingJoystick* _joystick = nullptr;
    engine::TextLabel* TMP_LeftTime = nullptr;
    engine::TextLabel* TMP_Kill = nullptr;
    std::vector<InGameRankCard*> _rankCards;
    InGameRankCard* _playerRankCard = nullptr;
    bool _isUIOff = false;
};

}  // namespace Korvo_Project

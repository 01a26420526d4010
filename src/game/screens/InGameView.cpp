/*
 * Callers push the time, the kills and the ranked list in through the setters, and read the
 * joystick back through StickDir. Each ranking update fills the top cards first, and the result
 * decides whether the separate player card is needed. Update polls one key, which flips the alpha
 * of the whole group. Hide writes that same alpha, then hands control back through its callback.
 */
#include "game/screens/InGameView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/platform/Input.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"
#include "game/fighters/StickMan.h"
#include "game/screens/InGameRankCard.h"

namespace Korvo_Project {

void InGameView::DescribeFields(engine::Fields<InGameView>& fields) {
    fields.Add("_playerCardColor", &InGameView::_playerCardColor)
        .Add("_aiCardColor", &InGameView::_aiCardColor)
        .Require("_canvasGroup", &InGameView::_canvasGroup)
        .Require("_joystick", &InGameView::_joystick)
        .Require("TMP_LeftTime", &InGameView::TMP_LeftTime)
        .Require("TMP_Kill", &InGameView::TMP_Kill)
        .Require("_rankCards", &InGameView::_rankCards)
        .Require("_playerRankCard", &InGameView::_playerRankCard);
}

engine::Vector2 InGameView::StickDir() const { return _joystick->Direction(); }

std::string InGameView::TimeToText(float leftTime) {
    // For 125.7 seconds, 125.7 / 60 rounds down to 2 and the remainder 5.7 rounds down to 5,
    // giving "02:05". An hour or more stays in minutes: 3725 gives "62:05".
    const int minutes = static_cast<int>(std::floor(leftTime / 60.f));
    const int seconds = static_cast<int>(std::floor(std::fmod(leftTime, 60.f)));
    return fmt::format("{:02}:{:02}", minutes, seconds);
}

void InGameView::SetLeftTime(float leftTime) { TMP_LeftTime->SetText(TimeToText(leftTime)); }

void InGameView::SetKillText(int killCount) { TMP_Kill->SetText(fmt::format("x{0}", killCount)); }

const engine::Color& InGameView::CardColor(const StickMan& stickMan) const {
    return stickMan.IsPlayer() ? _playerCardColor : _aiCardColor;
}

bool InGameView::FillTopCards(const std::vector<StickMan*>& stickMens) {
    // A match with fewer fighters than top cards leaves the spare cards off
    // rather than reading past the list.
    const std::size_t cardCount = std::min<std::size_t>(TOP_CARD_COUNT, _rankCards.size());
    // Two fighters and three cards give 2: cards 0 and 1 are filled, and card 2 is switched off in
    // the loop.
    const std::size_t filled = std::min(cardCount, stickMens.size());
    bool playerShown = false;
    for (std::size_t i = 0; i < cardCount; ++i) {
        InGameRankCard& card = *_rankCards[i];
        card.GetGameObject().SetActive(i < filled);
        if (i >= filled) continue;
        const StickMan& stickMan = *stickMens[i];
        // The rank is the place in the list, not a value read from the fighter, so the list must
        // arrive sorted.
        card.SetCard(CardColor(stickMan), static_cast<int>(i) + 1, stickMan.GetGameObject().Name(),
                     stickMan.Level());
        playerShown = playerShown || stickMan.IsPlayer();
    }
    return playerShown;
}

void InGameView::ShowPlayerCard(const std::vector<StickMan*>& stickMens) {
    _playerRankCard->GetGameObject().SetActive(true);
    const auto player =
        std::find_if(stickMens.begin(), stickMens.end(), [](const StickMan* s) { return s->IsPlayer(); });
    // Without a player in the list the card keeps what it showed last.
    if (player == stickMens.end()) return;
    // A player at index 4 is shown as rank 5, the same count from one that the top cards use.
    const int rank = static_cast<int>(player - stickMens.begin()) + 1;
    _playerRankCard->SetCard(_playerCardColor, rank, (*player)->GetGameObject().Name(), (*player)->Level());
}

void InGameView::SetRankCardPanel(const std::vector<StickMan*>& stickMens) {
    // This call fills the top cards as well as answering, so it has to run on every update,
    // whichever branch follows.
    if (FillTopCards(stickMens)) {
        _playerRankCard->GetGameObject().SetActive(false);
        return;
    }
    ShowPlayerCard(stickMens);
}

void InGameView::Hide(const std::function<void()>& doneCallback) {
    _canvasGroup->SetAlpha(0.f);
    // The alpha is already zero here, so the callback finds the screen hidden.
    if (doneCallback) doneCallback();
}

void InGameView::Show() { SetKillText(0); }

void InGameView::ToggleUI() {
    // Only the look changes: the stick keeps taking touches while hidden.
    _canvasGroup->SetAlpha(_isUIOff ? 1.f : 0.f);
    // Flipped last, because the alpha above is chosen from the old value: false gives alpha 0,
    // then becomes true.
    _isUIOff = !_isUIOff;
}

void InGameView::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Q)) ToggleUI();
}

}  // namespace Korvo_Project

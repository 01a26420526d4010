/*
 * Show hides the three parts, starts the halo's pop and fills the board. Each pop's completion
 * then starts the next: halo, ranking panel, continue button. The button gets its listener only
 * when the last pop is done. The caller's callback is handed along this whole chain and runs at
 * the end of Hide, once the fade started by the tap has finished.
 */
#include "game/screens/ResultRankView.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"
#include "game/fighters/Player.h"
#include "game/fighters/StickMan.h"
#include "game/screens/FadeViewManager.h"
#include "game/screens/ResultRankCard.h"
#include "game/sound/GameSound.h"

namespace Korvo_Project {

void ResultRankView::DescribeFields(engine::Fields<ResultRankView>& fields) {
    fields.Require("_halo", &ResultRankView::_halo)
        .Require("_cardParent", &ResultRankView::_cardParent)
        .Require("_canvasGroup", &ResultRankView::_canvasGroup)
        .Require("TMP_TapToConinue", &ResultRankView::TMP_TapToConinue)
        .Add("_goodMan", &ResultRankView::_goodMan)
        .Add("_badMan", &ResultRankView::_badMan)
        .Require("IMG_Man", &ResultRankView::IMG_Man)
        .Require("TMP_Killed", &ResultRankView::TMP_Killed)
        .Add("_playerCardBG", &ResultRankView::_playerCardBG)
        .Add("_aiCardBG", &ResultRankView::_aiCardBG)
        .Add("_medals", &ResultRankView::_medals)
        .Require("_cards", &ResultRankView::_cards);
}

const engine::Sprite* ResultRankView::MedalFor(std::size_t position) const {
    // Two limits apply: the fixed count of medal places and the number of sprites really bound.
    // With two sprites, position 2 gives null instead of reading past the list.
    if (position >= MEDAL_COUNT || position >= _medals.size()) return nullptr;
    return _medals[position];
}

void ResultRankView::Show(std::function<void()> doneCallback, const Player& player,
                          const std::vector<StickMan*>& stickMens) {
    // The pops scale up to 1, so each part must start from zero; the later ones stay unseen until
    // their turn.
    const engine::Vector3 hidden(0.f);
    _halo->GetTransform().SetLocalScale(hidden);
    _cardParent->GetTransform().SetLocalScale(hidden);
    TMP_TapToConinue->GetTransform().SetLocalScale(hidden);
    // The pops take 0.5 seconds each and run in turn, so the button starts to listen about 1.5
    // seconds after Show.
    PopIn(_halo->GetTransform(), 0).OnComplete([this, done = std::move(doneCallback)] { PopInCards(done); });
    TMP_Killed->SetText(fmt::format("KILLED {0}", player.KillCount()));
    // The panel is still at scale zero here, so the rows are filled before they can be seen.
    FillCards(stickMens);
    IMG_Man->SetSprite(player.StickMan()->Rank() == 1 ? _goodMan : _badMan);
}

engine::Tween ResultRankView::PopIn(engine::Transform& target, int step) {
    GameSound::PopIn(step);
    // OutBack runs a little past the full size and then settles on it.
    return engine::Tweens::Scale(target, 1.f, POP_IN_DURATION).SetEase(engine::Ease::OutBack);
}

std::size_t ResultRankView::FillTopRows(const std::vector<StickMan*>& stickMens, bool& playerShown) {
    // A match with fewer fighters than rows leaves the spare rows off rather
    // than reading past the list.
    const std::size_t filled = std::min(_cards.size(), stickMens.size());
    playerShown = false;
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        ResultRankCard& card = *_cards[i];
        card.GetGameObject().SetActive(i < filled);
        if (i >= filled) continue;
        const StickMan& stickMan = *stickMens[i];
        const engine::Sprite* background = stickMan.IsPlayer() ? _playerCardBG : _aiCardBG;
        // The position counts from zero for the medal and from one for the rank: row 0 gets rank 1
        // and the first medal.
        card.SetCard(static_cast<int>(i) + 1, stickMan, background, MedalFor(i));
        playerShown = playerShown || stickMan.IsPlayer();
    }
    return filled;
}

void ResultRankView::FillCards(const std::vector<StickMan*>& stickMens) {
    bool playerShown = false;
    const std::size_t filled = FillTopRows(stickMens, playerShown);
    // The zero check also protects the index below: filled is unsigned, so 0 - 1 would wrap to a
    // huge number.
    if (playerShown || filled == 0) return;
    // Searches the full list, since the player stands somewhere after the rows already filled.
    const auto player =
        std::find_if(stickMens.begin(), stickMens.end(), [](const StickMan* s) { return s->IsPlayer(); });
    if (player == stickMens.end()) return;
    // The player's own row takes the last place on the board.
    const int rank = static_cast<int>(player - stickMens.begin()) + 1;
    // With ten rows and the player at index 11, row 9 is written a second time and shows rank 12.
    // The fighter ranked tenth loses that row.
    _cards[filled - 1]->SetCard(rank, **player, _playerCardBG, nullptr);
}

void ResultRankView::PopInCards(std::function<void()> doneCallback) {
    PopIn(_cardParent->GetTransform(), 1).OnComplete([this, done = std::move(doneCallback)] { PopInButton(done); });
}

void ResultRankView::PopInButton(std::function<void()> doneCallback) {
    // Inside the lambda the captured callback is const, so it is copied into the next stage rather
    // than moved.
    PopIn(TMP_TapToConinue->GetTransform(), 2).OnComplete([this, done = std::move(doneCallback)] {
        ConnectButton(done);
    });
}

void ResultRankView::ConnectButton(std::function<void()> doneCallback) {
    TMP_TapToConinue->AddListener([this, done = std::move(doneCallback)] { OnTapToContinue(done); });
}

void ResultRankView::OnTapToContinue(const std::function<void()>& doneCallback) {
    // The overlay outlives this screen; the match may have been left meanwhile.
    FadeViewManager::DoFadeIn([view = engine::Ref<ResultRankView>(this), done = doneCallback] {
        // If the view is gone by the time the screen is black, the callback is dropped with it.
        if (view) view->Hide(done);
    });
}

void ResultRankView::Hide(const std::function<void()>& doneCallback) {
    _canvasGroup->SetAlpha(0.f);
    // Zero alpha changes only the look, so input is switched off separately. Both come before the
    // callback, which may already move on to something else.
    _canvasGroup->SetInteractable(false);
    if (doneCallback) doneCallback();
}

}  // namespace Korvo_Project

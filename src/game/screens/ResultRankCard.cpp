#include "game/screens/ResultRankCard.h"

#include <fmt/format.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/fighters/StickMan.h"

namespace Korvo_Project {

void ResultRankCard::DescribeFields(engine::Fields<ResultRankCard>& fields) {
    fields.Require("IMG_BG", &ResultRankCard::IMG_BG)
        .Require("IMG_Medal", &ResultRankCard::IMG_Medal)
        .Require("IMG_RrankBG", &ResultRankCard::IMG_RrankBG)
        .Require("TMP_Rank", &ResultRankCard::TMP_Rank)
        .Require("TMP_Name", &ResultRankCard::TMP_Name)
        .Require("TMP_Score", &ResultRankCard::TMP_Score)
        .Add("GO_PlayerArrows", &ResultRankCard::GO_PlayerArrows);
}

void ResultRankCard::SetCard(int rank, const StickMan& stickMan, const engine::Sprite* bgSprite,
                             const engine::Sprite* medal) {
    // Nothing switches the arrows back on: a row that once showed a bot
    // keeps them off even when the player's row replaces it.
    if (!stickMan.IsPlayer()) {
        for (engine::GameObject* arrow : GO_PlayerArrows) arrow->SetActive(false);
    }
    IMG_BG->SetSprite(bgSprite);
    ShowRankMark(rank, medal);
    TMP_Rank->SetText(fmt::format("{0}", rank));
    TMP_Name->SetText(stickMan.GetGameObject().Name());
    TMP_Score->SetText(fmt::format("{0}", stickMan.Level()));
}

void ResultRankCard::ShowRankMark(int rank, const engine::Sprite* medal) {
    // A top-three rank without a medal (the player's row moved onto a short
    // board) keeps its plate instead of showing an empty medal.
    if (rank < MEDAL_RANK_LIMIT && medal) {
        IMG_Medal->SetSprite(medal);
        IMG_RrankBG->GetGameObject().SetActive(false);
        return;
    }
    IMG_Medal->GetGameObject().SetActive(false);
}

}  // namespace Korvo_Project

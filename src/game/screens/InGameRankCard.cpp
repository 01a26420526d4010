/*
 * Formats one ranking row from values the caller has already chosen: the card neither works out
 * the rank nor picks the colour.
 */
#include "game/screens/InGameRankCard.h"

#include <fmt/format.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Korvo_Project {

void InGameRankCard::DescribeFields(engine::Fields<InGameRankCard>& fields) {
    fields.Require("IMG_Frame", &InGameRankCard::IMG_Frame)
        .Require("TMP_RankName", &InGameRankCard::TMP_RankName)
        .Require("TMP_Level", &InGameRankCard::TMP_Level);
}

const char* InGameRankCard::RankSuffix(int rank) {
    switch (rank) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

void InGameRankCard::SetCard(const engine::Color& color, int rank, std::string_view name, int level) {
    IMG_Frame->SetColor(color);
    // The suffix sits straight against the number, so rank 2 reads "2nd" and rank 12 reads "12th",
    // then a space and the name.
    TMP_RankName->SetText(fmt::format("{0}{1} {2}", rank, RankSuffix(rank), name));
    TMP_Level->SetText(fmt::format("{0}", level));
}

}  // namespace Korvo_Project

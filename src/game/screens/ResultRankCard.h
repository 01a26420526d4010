#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Image;
class Sprite;
class TextLabel;
}  // namespace engine

namespace Korvo_Project {

class StickMan;

// One row of the final ranking: background, medal or rank plate, rank,
// name, level, and arrows that point at the player's row.
class ResultRankCard final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<ResultRankCard>& fields);

    // `medal` may be null: the row then keeps its rank plate.
    void SetCard(int rank, const StickMan& stickMan, const engine::Sprite* bgSprite, const engine::Sprite* medal);

    static constexpr int MEDAL_RANK_LIMIT = 4;

    const engine::Image& Background() const { return *IMG_BG; }
    const engine::Image& Medal() const { return *IMG_Medal; }
    const engine::Image& RankBackground() const { return *IMG_RrankBG; }
    const engine::TextLabel& RankLabel() const { return *TMP_Rank; }
    const engine::TextLabel& NameLabel() const { return *TMP_Name; }
    const engine::TextLabel& ScoreLabel() const { return *TMP_Score; }
    const std::vector<engine::GameObject*>& PlayerArrows() const { return GO_PlayerArrows; }

private:
    void ShowRankMark(int rank, const engine::Sprite* medal);

    engine::Image* IMG_BG = nullptr;
    engine::Image* IMG_Medal = nullptr;
    engine::Image* IMG_RrankBG = nullptr;
    engine::TextLabel* TMP_Rank = nullptr;
    engine::TextLabel* TMP_Name = nullptr;
    engine::TextLabel* TMP_Score = nullptr;
    std::vector<engine::GameObject*> GO_PlayerArrows;
};

}  // namespace Korvo_Project

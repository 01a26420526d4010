#pragma once

#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class Fields;
class Image;
class TextLabel;
}  // namespace engine

namespace Korvo_Project {

// One row of the match HUD's live ranking: a coloured frame, "4th name" and
// the fighter's level.
class InGameRankCard final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<InGameRankCard>& fields);

    void SetCard(const engine::Color& color, int rank, std::string_view name, int level);

    // "st", "nd", "rd" for 1 to 3 and "th" for every other rank, 11 to 13
    // and 21 to 23 included: the HUD has always read that way.
    static const char* RankSuffix(int rank);

    const engine::Image& Frame() const { return *IMG_Frame; }
    const engine::TextLabel& RankNameLabel() const { return *TMP_RankName; }
    const engine::TextLabel& LevelLabel() const { return *TMP_Level; }

private:
    engine::Image* IMG_Frame = nullptr;
    engine::TextLabel* TMP_RankName = nullptr;
    engine::TextLabel* TMP_Level = nullptr;
};

}  // namespace Korvo_Project

/*
 * Checks the ranking screen against fighters whose order and levels the tests set themselves.
 * Show() fills the fighter list, then hands it to the view with a callback that counts into _done.
 * The row tests read labels, sprites and active flags straight after that call, without stepping a
 * frame. The timing tests move the clock by hand and send taps through the input queue, so
 * pop-ins, fade and callback run as they would in play. Each test fills the list once, since
 * filling adds to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFighters.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/ObjectUtility.h"
#include "game/screens/ResultRankCard.h"
#include "game/screens/ResultRankView.h"
#include "support/GameFixture.h"

namespace {

using Korvo_Project::ResultRankCard;
using Korvo_Project::ResultRankView;

class ResultRankViewTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Screen::Set(540, 960);
        _view = Korvo_Project::ObjectUtility::LoadAndInstantiate<ResultRankView>("UI/ResultRankView", nullptr);
        // A fatal failure here keeps the test body from running, so View() never dereferences
        // null.
        ASSERT_NE(_view, nullptr);
    }

    ResultRankView& View() { return *_view; }
    const ResultRankCard& Row(std::size_t position) { return *View().Cards().at(position); }
    // Reads the object's own flag only; a switched-off parent does not show here.
    static bool IsOn(const engine::Component& part) { return part.GetGameObject().ActiveSelf(); }
    // True only if the row has at least one arrow and all of them are on. The empty check at the
    // end keeps a row without arrows from passing as lit.
    static bool ArrowsOn(const ResultRankCard& row) {
        for (const engine::GameObject* arrow : row.PlayerArrows())
            if (!arrow->ActiveSelf()) return false;
        return !row.PlayerArrows().empty();
    }
    // Joins rank, name and score with single spaces, for example "3 player 2", so one comparison
    // covers all three labels.
    static std::string Reads(const ResultRankCard& row) {
        return row.RankLabel().Text() + " " + row.NameLabel().Text() + " " + row.ScoreLabel().Text();
    }

    // The player position is 0-based and must be below count, otherwise Fill() adds no player and
    // ThePlayer() has nothing to return.
    void Show(int count, int playerPosition, int kills = 0) {
        _fighters.Fill(count, playerPosition);
        _fighters.ThePlayer().SetKillCount(kills);
        View().Show([this] { ++_done; }, _fighters.ThePlayer(), _fighters.List());
    }

    // The button's centre on the screen; it pops in about its centre.
    engine::Vector2 ButtonCentre() {
        // The corners come from the layout, so it has to be brought up to date first, at the size
        // set in SetUp().
        engine::UiSystem::Get().UpdateLayout(540.f, 960.f);
        engine::Vector2 corners[4];
        engine::RectTransform::Of(View().TapToContinue().GetTransform())->GetScreenCorners(corners);
        // Corners 0 and 2 lie opposite each other, so their mean is the centre.
        return (corners[0] + corners[2]) * 0.5f;
    }
    void Tap(engine::Vector2 at) {
        engine::Input::QueueTap(at);
        // The tap is only queued; this frame delivers it.
        Step();
    }
    static float Scale(const engine::Component& part) { return part.GetTransform().LocalScale().x; }

    screens_test::ScreenFighters _fighters;
    int _done = 0;

private:
    ResultRankView* _view = nullptr;
};

TEST_F(ResultRankViewTest, PlayerFirstHasThePlayerRowGoldMedalArrowsAndTheGoodPicture) {
    // Nine fighters for five rows: the player leads, and the last four bots get no row.
    Show(9, 0, 3);
    ASSERT_EQ(View().Cards().size(), 5u);
    EXPECT_EQ(View().KilledLabel().Text(), "KILLED 3");
    EXPECT_EQ(View().Man().GetSprite(), View().GoodMan());

    const ResultRankCard& first = Row(0);
    EXPECT_EQ(Reads(first), "1 player " + std::to_string(_fighters.At(0).Level()));
    EXPECT_EQ(first.Background().GetSprite(), View().PlayerCardBG());
    EXPECT_EQ(first.Medal().GetSprite(), View().MedalFor(0));
    EXPECT_TRUE(IsOn(first.Medal()));
    EXPECT_FALSE(IsOn(first.RankBackground()));
    EXPECT_TRUE(ArrowsOn(first));

    // Positions 1 to 4 are ranks 2 to 5. Ranks 2 and 3 carry a medal, ranks 4 and 5 the plain rank
    // plate, never both.
    for (std::size_t i = 1; i < 5; ++i) {
        const ResultRankCard& row = Row(i);
        EXPECT_EQ(Reads(row), std::to_string(i + 1) + " " + _fighters.At(i).GetGameObject().Name() + " " +
                                  std::to_string(_fighters.At(i).Level()));
        EXPECT_EQ(row.Background().GetSprite(), View().AICardBG()) << i;
        EXPECT_FALSE(ArrowsOn(row)) << i;
        EXPECT_EQ(IsOn(row.Medal()), i < 3) << i;
        EXPECT_EQ(IsOn(row.RankBackground()), i >= 3) << i;
    }
    EXPECT_EQ(Row(1).Medal().GetSprite(), View().MedalFor(1));
    EXPECT_EQ(Row(2).Medal().GetSprite(), View().MedalFor(2));
    // Without this, the medal checks above would also pass if every rank shared one sprite.
    EXPECT_NE(View().MedalFor(0), View().MedalFor(1));
}

TEST_F(ResultRankViewTest, PlayerSecondHasTheSilverRowAndTheBadPicture) {
    Show(6, 1);
    EXPECT_EQ(View().KilledLabel().Text(), "KILLED 0");
    EXPECT_EQ(View().Man().GetSprite(), View().BadMan());
    // Keeps the picture check above from passing with one sprite used for both outcomes.
    EXPECT_NE(View().GoodMan(), View().BadMan());
    EXPECT_EQ(Row(1).NameLabel().Text(), "player");
    EXPECT_EQ(Row(1).Background().GetSprite(), View().PlayerCardBG());
    EXPECT_EQ(Row(1).Medal().GetSprite(), View().MedalFor(1));
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(ArrowsOn(Row(i)), i == 1) << i;
}

TEST_F(ResultRankViewTest, PlayerBelowTheBoardTakesTheLastRowWithItsOwnRank) {
    // Position 7 is rank 8, below the five rows. Rows 0 to 3 keep ranks 1 to 4, and the player
    // replaces the fighter of rank 5 in row 4.
    Show(10, 7);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Row(i).NameLabel().Text(), _fighters.At(i).GetGameObject().Name()) << i;
        EXPECT_EQ(Row(i).Background().GetSprite(), View().AICardBG()) << i;
    }
    EXPECT_FALSE(IsOn(Row(3).Medal()));
    EXPECT_TRUE(IsOn(Row(3).RankBackground()));

    const ResultRankCard& last = Row(4);
    EXPECT_EQ(Reads(last), "8 player " + std::to_string(_fighters.At(7).Level()));
    EXPECT_EQ(last.Background().GetSprite(), View().PlayerCardBG());
    EXPECT_FALSE(IsOn(last.Medal()));
    EXPECT_TRUE(IsOn(last.RankBackground()));
    EXPECT_FALSE(ArrowsOn(last)) << "switched off when the row first showed a bot";
    EXPECT_EQ(View().Man().GetSprite(), View().BadMan());
}

TEST_F(ResultRankViewTest, FewerFightersThanRowsLeaveTheSpareRowsOff) {
    Show(3, 2, 1);
    // Three fighters fill rows 0 to 2; rows 3 and 4 must be switched off instead of showing
    // leftover content.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(IsOn(Row(i)), i < 3) << i;
    EXPECT_EQ(Reads(Row(2)), "3 player " + std::to_string(_fighters.At(2).Level()));
    EXPECT_EQ(Row(2).Medal().GetSprite(), View().MedalFor(2));
    EXPECT_TRUE(ArrowsOn(Row(2)));
    EXPECT_EQ(View().KilledLabel().Text(), "KILLED 1");
}

TEST_F(ResultRankViewTest, ATopThreeRankWithoutAMedalKeepsItsPlateInsteadOfAnEmptyMedal) {
    // A board of two rows would put a third-placed player on its last row
    // with no medal to show.
    _fighters.Fill(4, 2);
    ResultRankCard& row = *View().Cards().at(1);
    // Fills the card directly, without showing the view, because the null medal is the case under
    // test. The rank is passed as 3 although this is the second row.
    row.SetCard(3, _fighters.At(2), View().PlayerCardBG(), nullptr);
    EXPECT_FALSE(IsOn(row.Medal()));
    EXPECT_TRUE(IsOn(row.RankBackground()));
    EXPECT_EQ(Reads(row), "3 player " + std::to_string(_fighters.At(2).Level()));
    // MedalFor() takes a 0-based position, so 3 is the first one past the medals; it must give
    // null there and far beyond.
    EXPECT_EQ(View().MedalFor(3), nullptr);
    EXPECT_EQ(View().MedalFor(40), nullptr);
}

TEST_F(ResultRankViewTest, HaloThenBoardThenButtonPopInHalfASecondEach) {
    Show(6, 0);
    const engine::Component& halo = View().Halo();
    const engine::Component& board = View().CardParent();
    const engine::Component& button = View().TapToContinue();
    // Checked before any frame runs: Show() itself must shrink all three, or they would flash at
    // full size.
    EXPECT_EQ(Scale(halo), 0.f);
    EXPECT_EQ(Scale(board), 0.f);
    EXPECT_EQ(Scale(button), 0.f);

    // The pops run back to back: halo 0 to 0.5 s, board to 1.0 s, button to 1.5 s. The checks fall
    // at 0.25, 0.75 and 1.25 s, each in the middle of one pop, and at 1.55 s, when all are over.
    RunFor(0.25f);
    EXPECT_GT(Scale(halo), 0.5f);
    EXPECT_EQ(Scale(board), 0.f);
    RunFor(0.5f);
    EXPECT_EQ(Scale(halo), 1.f);
    EXPECT_GT(Scale(board), 0.5f);
    EXPECT_EQ(Scale(button), 0.f);
    RunFor(0.5f);
    EXPECT_EQ(Scale(board), 1.f);
    EXPECT_GT(Scale(button), 0.5f);
    RunFor(0.3f);
    EXPECT_EQ(Scale(button), 1.f);
}

TEST_F(ResultRankViewTest, OnlyATapAfterThePopInsLeadsOnceToTheDoneCallbackAfterTheFade) {
    Show(6, 0);
    // 1.2 s is 0.2 s into the button's pop, so it has a size but its pop is not over.
    RunFor(1.2f);
    const engine::Vector2 button = ButtonCentre();
    Tap(button);  // the button is there but not yet listening
    // Long enough for the pop to finish and for a wrongly started fade to run out, so a count of 0
    // proves the early tap was dropped.
    RunFor(1.5f);
    EXPECT_EQ(_done, 0);
    EXPECT_FLOAT_EQ(View().CanvasGroup().Alpha(), 1.f);

    Tap(button);
    Tap(button);  // the fading overlay swallows this one
    // Still short of the fade's end; the next 0.15 s must cross it.
    RunFor(0.8f);
    EXPECT_EQ(_done, 0);
    RunFor(0.15f);
    EXPECT_EQ(_done, 1);
    EXPECT_FLOAT_EQ(View().CanvasGroup().Alpha(), 0.f);
    EXPECT_FALSE(View().CanvasGroup().Interactable());

    // Hidden and locked: no second round.
    Tap(button);
    // Longer than the fade, so a second callback would have shown up by now.
    RunFor(1.5f);
    EXPECT_EQ(_done, 1);
}

TEST_F(ResultRankViewTest, TheScreenIsAlreadyHiddenWhenTheDoneCallbackRuns) {
    _fighters.Fill(5, 4);
    // No real alpha is negative, so a callback that never runs fails the check at the end.
    float alphaSeen = -1.f;
    View().Show([&] { alphaSeen = View().CanvasGroup().Alpha(); }, _fighters.ThePlayer(), _fighters.List());
    // Just past the 1.5 s of the three pops, when the button listens.
    RunFor(1.6f);
    Tap(ButtonCentre());
    RunFor(1.f);
    EXPECT_FLOAT_EQ(alphaSeen, 0.f);
}

TEST_F(ResultRankViewTest, NoDoneCallbackStillHidesTheScreen) {
    _fighters.Fill(5, 0);
    // Calls the view directly because the fixture's Show() always passes a callback.
    View().Show(nullptr, _fighters.ThePlayer(), _fighters.List());
    RunFor(1.6f);
    Tap(ButtonCentre());
    RunFor(1.f);
    EXPECT_FLOAT_EQ(View().CanvasGroup().Alpha(), 0.f);
}

}  // namespace

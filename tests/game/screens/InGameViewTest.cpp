/*
 * Drives the in-match HUD, cloned afresh for each test, and checks its clock, kill count, rank
 * cards, Q key and stick. The rank cards are filled from a list of fighters: the first three
 * places go to the top cards, and the player gets a card of its own only when it stands below
 * them. Frame colour tells the player from the others. Hiding works through the alpha of the
 * canvas group, so the stick can still take input while nothing is seen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFighters.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"
#include "game/foundation/ObjectUtility.h"
#include "game/screens/InGameRankCard.h"
#include "game/screens/InGameView.h"
#include "support/GameFixture.h"

namespace {

using Korvo_Project::InGameRankCard;
using Korvo_Project::InGameView;

class InGameViewTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Screen::Set(540, 960);
        _view = Korvo_Project::ObjectUtility::LoadAndInstantiate<InGameView>("UI/InGameView", nullptr);
        // A fatal failure in SetUp keeps the test body from running, so View() can dereference the
        // pointer without a check.
        ASSERT_NE(_view, nullptr);
    }

    InGameView& View() { return *_view; }
    // Positions count from 0, so Card(0) is 1st place.
    const InGameRankCard& Card(std::size_t position) { return *View().RankCards().at(position); }
    static bool IsOn(const InGameRankCard& card) { return card.GetGameObject().ActiveSelf(); }
    // Joins both labels into one string, such as "1st Rex | Lv 6", so that one comparison covers
    // rank, name and level.
    static std::string Reads(const InGameRankCard& card) {
        return card.RankNameLabel().Text() + " | Lv " + card.LevelLabel().Text();
    }

    // Queues down and up before a single step, so the HUD has to react to a press that begins and
    // ends within one frame.
    void PressQ() {
        engine::Input::QueueKeyDown(engine::KeyCode::Q);
        engine::Input::QueueKeyUp(engine::KeyCode::Q);
        Step();
    }
    float Alpha() { return View().CanvasGroup().Alpha(); }

    screens_test::ScreenFighters _fighters;

private:
    InGameView* _view = nullptr;
};

TEST_F(InGameViewTest, TimeLeftReadsMinutesAndSecondsBothRoundedDown) {
    // Both parts are cut, not rounded: 125.7 s is 2 minutes and 5.7 seconds and reads 02:05.
    // Minutes do not roll over into hours, so 6000 s reads 100:00.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{125.7f, "02:05"}, {60.f, "01:00"},   {59.5f, "00:59"},   {0.4f, "00:00"},
                 {0.f, "00:00"},    {120.f, "02:00"},  {3599.9f, "59:59"}, {6000.f, "100:00"}};
    for (const auto& c : cases) {
        View().SetLeftTime(c.seconds);
        EXPECT_EQ(View().LeftTimeLabel().Text(), c.text) << c.seconds;
    }
}

TEST_F(InGameViewTest, KillsReadAsTimesTheCountAndShowStartsThemAtZero) {
    View().SetKillText(12);
    EXPECT_EQ(View().KillLabel().Text(), "x12");
    // A lower count after a higher one: the label shows the number given and does not add up or
    // keep a maximum.
    View().SetKillText(3);
    EXPECT_EQ(View().KillLabel().Text(), "x3");
    View().Hide(nullptr);
    View().Show();
    EXPECT_EQ(View().KillLabel().Text(), "x0");
    EXPECT_FLOAT_EQ(Alpha(), 0.f) << "Show leaves the group alpha alone";
}

TEST_F(InGameViewTest, PlayerInTheTopThreeIsShownInItsCardAndThePlayerCardIsOff) {
    _fighters.AddBot("Rex", 6);
    _fighters.AddPlayer(5);
    _fighters.AddBot("Juno", 3);
    _fighters.AddBot("Bolt", 2);
    // The player stands second of four, so its place among the top cards makes the extra card
    // needless.
    View().SetRankCardPanel(_fighters.List());

    EXPECT_EQ(Reads(Card(0)), "1st Rex | Lv 6");
    EXPECT_EQ(Reads(Card(1)), "2nd player | Lv 5");
    EXPECT_EQ(Reads(Card(2)), "3rd Juno | Lv 3");
    // If the template gave both kinds the same colour, the checks below could not tell the cards
    // apart.
    ASSERT_NE(View().PlayerCardColor(), View().AICardColor());
    EXPECT_EQ(Card(0).Frame().GetColor(), View().AICardColor());
    EXPECT_EQ(Card(1).Frame().GetColor(), View().PlayerCardColor());
    EXPECT_EQ(Card(2).Frame().GetColor(), View().AICardColor());
    EXPECT_FALSE(IsOn(View().PlayerRankCard()));
}

TEST_F(InGameViewTest, PlayerBelowTheTopThreeGetsItsOwnCardUntilItClimbsBackIn) {
    // The player's position 6 counts from 0, which is why its card reads 7th.
    _fighters.Fill(10, 6);
    View().SetRankCardPanel(_fighters.List());

    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(_fighters.At(i).IsPlayer());
        EXPECT_EQ(Card(i).Frame().GetColor(), View().AICardColor()) << i;
        // Builds the expected text from the position: i = 0 gives "1", then "st", a space and the
        // fighter's name.
        EXPECT_EQ(Card(i).RankNameLabel().Text(),
                  std::to_string(i + 1) + InGameRankCard::RankSuffix(static_cast<int>(i) + 1) + " " +
                      _fighters.At(i).GetGameObject().Name());
    }
    ASSERT_TRUE(IsOn(View().PlayerRankCard()));
    EXPECT_EQ(Reads(View().PlayerRankCard()), "7th player | Lv " + std::to_string(_fighters.At(6).Level()));
    EXPECT_EQ(View().PlayerRankCard().Frame().GetColor(), View().PlayerCardColor());

    // A separate list with the player in front goes to the same view, which must switch the extra
    // card off again.
    screens_test::ScreenFighters climbed;
    climbed.AddPlayer(9);
    climbed.AddBot("Rex", 8);
    climbed.AddBot("Juno", 7);
    View().SetRankCardPanel(climbed.List());
    EXPECT_FALSE(IsOn(View().PlayerRankCard()));
    EXPECT_EQ(Reads(Card(0)), "1st player | Lv 9");
}

TEST_F(InGameViewTest, PlayerCardRanksPastTenKeepTheThSuffix) {
    // playerPosition counts from 0, so 10 reads 11th. The later cases end in 1, 2 and 3 and still
    // take th.
    const struct {
        int count;
        int playerPosition;
        const char* text;
    } cases[] = {{12, 10, "11th player"}, {13, 11, "12th player"}, {14, 12, "13th player"},
                 {21, 20, "21th player"}, {22, 21, "22th player"}, {23, 22, "23th player"}};
    for (const auto& c : cases) {
        screens_test::ScreenFighters fighters;
        fighters.Fill(c.count, c.playerPosition);
        View().SetRankCardPanel(fighters.List());
        EXPECT_EQ(View().PlayerRankCard().RankNameLabel().Text(), c.text);
    }
}

TEST_F(InGameViewTest, FewerFightersThanTopCardsLeaveTheSpareCardsOff) {
    _fighters.AddPlayer(3);
    _fighters.AddBot("Rex", 2);
    View().SetRankCardPanel(_fighters.List());
    EXPECT_TRUE(IsOn(Card(0)));
    EXPECT_TRUE(IsOn(Card(1)));
    EXPECT_FALSE(IsOn(Card(2)));
    EXPECT_EQ(Reads(Card(1)), "2nd Rex | Lv 2");
    EXPECT_FALSE(IsOn(View().PlayerRankCard()));

    screens_test::ScreenFighters alone;
    alone.AddPlayer(4);
    // Card 1 was on a moment ago, so this fails if the view only switches cards on and never off.
    View().SetRankCardPanel(alone.List());
    EXPECT_TRUE(IsOn(Card(0)));
    EXPECT_FALSE(IsOn(Card(1)));
    EXPECT_FALSE(IsOn(Card(2)));

    // A full list fills them all again.
    screens_test::ScreenFighters full;
    full.Fill(5, 0);
    View().SetRankCardPanel(full.List());
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(IsOn(Card(i))) << i;
}

TEST_F(InGameViewTest, QSwitchesTheHudOffAndOnAgainWhileTheStickKeepsSteering) {
    PressQ();
    EXPECT_FLOAT_EQ(Alpha(), 0.f);
    EXPECT_TRUE(View().IsUIOff());

    // Hidden, the stick still takes the finger and its direction comes through.
    engine::Input::QueuePointer({engine::PointerEvent::Phase::Down, 0, {270.f, 300.f}});
    Step();
    // Moves the finger 100 to the right at the same height, so the direction has to come out close
    // to (1, 0).
    engine::Input::QueuePointer({engine::PointerEvent::Phase::Move, 0, {370.f, 300.f}});
    Step();
    EXPECT_GT(View().StickDir().x, 0.9f);
    EXPECT_NEAR(View().StickDir().y, 0.f, 1e-4f);
    engine::Input::QueuePointer({engine::PointerEvent::Phase::Up, 0, {370.f, 300.f}});
    Step();
    // Lifting the finger brings the direction back to exactly zero.
    EXPECT_EQ(View().StickDir(), engine::Vector2(0.f));

    PressQ();
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
    EXPECT_FALSE(View().IsUIOff());

    // After Hide, two presses bring it back as well.
    View().Hide(nullptr);
    // Hide takes the alpha to 0 but leaves the Q switch on. The first press therefore turns the
    // switch off, with nothing to see, and the second turns it on and brings the alpha back to 1.
    PressQ();
    EXPECT_FLOAT_EQ(Alpha(), 0.f);
    PressQ();
    EXPECT_FLOAT_EQ(Alpha(), 1.f);

    // Holding the key is one press.
    engine::Input::QueueKeyDown(engine::KeyCode::Q);
    Step(engine::Time::kHeadlessDeltaTime, 3);
    EXPECT_FLOAT_EQ(Alpha(), 0.f);
}

TEST_F(InGameViewTest, HideCallsItsCallbackInTheSameCallAfterTheHudIsInvisible) {
    int calls = 0;
    // Starts at a value no check expects, so the 0 found later must come from the callback.
    float alphaSeen = -1.f;
    View().Hide([&] {
        ++calls;
        // Recorded inside the callback, since reading the alpha after Hide returns could not tell
        // which came first.
        alphaSeen = Alpha();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(alphaSeen, 0.f);
    Step();
    // Still 1 a frame later, so Hide left no second call pending.
    EXPECT_EQ(calls, 1);
    View().Hide(nullptr);
    EXPECT_FLOAT_EQ(Alpha(), 0.f);
}

}  // namespace

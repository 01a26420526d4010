/*
 * Checks how pointer events become button clicks: a press goes to the topmost raycast target under
 * the finger, and a click needs the release to land on the button that took the press. The tests
 * lay out overlapping elements in canvas units, convert points with Px() and send them through
 * Tap() or single Pointer() phases, then compare click counters that the buttons' listeners raise.
 * They also cover what may block or interrupt that path: overlays, locked groups, throwing or
 * destroying listeners, and releases that never arrive.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Errors.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiGroup.h"

namespace {

using engine::PointerEvent;
using engine::Vector2;

class EventSystemTest : public ui_test::UiFixture {};

TEST_F(EventSystemTest, TheTopmostOfTwoOverlappingButtonsGetsTheClick) {
    int lowClicks = 0, highClicks = 0, laterClicks = 0, earlierClicks = 0;
    // Across canvases the higher sort order is on top, even when made first.
    engine::Canvas& top = MakeCanvas(5, "Top");
    engine::Canvas& bottom = MakeCanvas(0, "Bottom");
    MakeButton("High", top, {300.f, 300.f}, {200.f, 200.f}, highClicks);
    // Same rect as the button on the other canvas, so nothing but the canvases' sort orders can
    // decide who gets the tap.
    MakeButton("Low", bottom, {300.f, 300.f}, {200.f, 200.f}, lowClicks);
    // Within a canvas the later sibling is on top.
    MakeButton("Earlier", bottom, {800.f, 300.f}, {200.f, 200.f}, earlierClicks);
    MakeButton("Later", bottom, {800.f, 300.f}, {200.f, 200.f}, laterClicks);

    Tap(Px({300.f, 300.f}));
    Tap(Px({800.f, 300.f}));
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
    EXPECT_EQ(laterClicks, 1);
    EXPECT_EQ(earlierClicks, 0);

    // Once its canvas sorts below, the other one is on top.
    top.SetSortOrder(-1);
    Tap(Px({300.f, 300.f}));
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(EventSystemTest, AFullScreenRaycastImageAboveSwallowsTapsUntilItsFlagIsOffOrItIsSwitchedOff) {
    int clicks = 0;
    engine::Canvas& hud = MakeCanvas(0);
    MakeButton("Start", hud, {540.f, 960.f}, {400.f, 200.f}, clicks);
    engine::Canvas& fade = MakeCanvas(100, "Fade");
    // The overlay takes taps without any call to SetRaycastTarget, so the test relies on images
    // being raycast targets by default.
    engine::Image& overlay = AddImage(Stretch("Overlay", fade), engine::Color::Black());

    Tap(Px({540.f, 960.f}));
    EXPECT_EQ(clicks, 0);
    // Fully transparent while a fade starts, it still swallows.
    overlay.SetAlpha(0.f);
    Tap(Px({540.f, 960.f}));
    EXPECT_EQ(clicks, 0);

    overlay.SetRaycastTarget(false);
    Tap(Px({540.f, 960.f}));
    EXPECT_EQ(clicks, 1);

    // The flag goes back on first, so that switching the object off is the one thing that can let
    // the next tap through.
    overlay.SetRaycastTarget(true);
    overlay.GetGameObject().SetActive(false);
    Tap(Px({540.f, 960.f}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, AClickIsAPressAndAReleaseOverTheSameButton) {
    int aClicks = 0, bClicks = 0;
    engine::Canvas& canvas = MakeCanvas();
    engine::Button& a = MakeButton("A", canvas, {300.f, 300.f}, {200.f, 200.f}, aClicks);
    MakeButton("B", canvas, {700.f, 300.f}, {200.f, 200.f}, bClicks);

    // No finger id is passed, so this is finger 0, the one PressedButton(0) asks about.
    Pointer(PointerEvent::Phase::Down, Px({300.f, 300.f}));
    EXPECT_TRUE(a.IsPressed());
    EXPECT_EQ(engine::EventSystem::Get().PressedButton(0), &a);
    // Pressed: the button darkens its image until the finger lifts.
    EXPECT_LT(a.TargetImage()->Tint().r, 1.f);
    // A spans x 200 to 400 and B 600 to 800, so the finger lifts over B. A loses the click because
    // the release missed it, and B gets none because it never had the press.
    Pointer(PointerEvent::Phase::Move, Px({700.f, 300.f}));
    Pointer(PointerEvent::Phase::Up, Px({700.f, 300.f}));
    EXPECT_EQ(aClicks, 0);
    EXPECT_EQ(bClicks, 0);
    EXPECT_FALSE(a.IsPressed());
    EXPECT_EQ(a.TargetImage()->Tint(), engine::Color::White());

    // Sliding off and back on before lifting still clicks.
    Pointer(PointerEvent::Phase::Down, Px({300.f, 300.f}));
    // This point lies outside both buttons. Leaving does not cancel the press; what counts is
    // where the finger is when it lifts.
    Pointer(PointerEvent::Phase::Move, Px({900.f, 900.f}));
    Pointer(PointerEvent::Phase::Move, Px({310.f, 310.f}));
    Pointer(PointerEvent::Phase::Up, Px({310.f, 310.f}));
    EXPECT_EQ(aClicks, 1);
}

TEST_F(EventSystemTest, ATapOnAnImageInsideAButtonPressesThatButton) {
    int clicks = 0;
    engine::Canvas& canvas = MakeCanvas();
    engine::Button& button = MakeButton("Continue", canvas, {540.f, 400.f}, {600.f, 200.f}, clicks);
    // An icon poking out of the button's rect still belongs to it.
    AddImage(MakeElement("Icon", button, {300.f, 200.f}, {100.f, 100.f}));
    Tap(Px({840.f, 500.f}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ButtonsBelowANonInteractableGroupTakeNoClicksButStillSwallowTaps) {
    int clicks = 0, behindClicks = 0;
    engine::Canvas& canvas = MakeCanvas();
    MakeButton("Behind", canvas, {540.f, 960.f}, {300.f, 300.f}, behindClicks);
    engine::RectTransform& panel = Stretch("Panel", canvas);
    engine::UiGroup& group = panel.GetGameObject().AddComponent<engine::UiGroup>();
    engine::Button& button = MakeButton("Ok", panel, {540.f, 960.f}, {300.f, 300.f}, clicks);

    group.SetInteractable(false);
    Tap(Px({540.f, 960.f}));
    // The button's own flag is still on here; the group above it is what makes the answer false.
    EXPECT_FALSE(button.IsInteractableInTree());
    EXPECT_EQ(clicks, 0);
    // The locked button still stops the tap, so a press on a disabled dialog does not leak to the
    // screen behind it.
    EXPECT_EQ(behindClicks, 0);

    group.SetInteractable(true);
    // With the group unlocked again, this checks the button's own flag alone.
    button.SetInteractable(false);
    Tap(Px({540.f, 960.f}));
    EXPECT_EQ(clicks, 0);

    button.SetInteractable(true);
    // A group faded out still lets its buttons click: only its flag locks them.
    group.SetAlpha(0.f);
    Tap(Px({540.f, 960.f}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AListenerThatThrowsIsReportedAndTheOthersStillRun) {
    int clicks = 0;
    engine::Canvas& canvas = MakeCanvas();
    engine::Button& button = MakeButton("Odd", canvas, {540.f, 960.f}, {300.f, 300.f}, clicks);
    // MakeButton has already added a counting listener, so the throwing one sits between two
    // counters. A total of 2 shows that the exception stopped neither of them, and the error count
    // of 1 that it was still recorded.
    button.AddListener([] { throw std::runtime_error("no scene to load"); });
    button.AddListener([&clicks] { ++clicks; });
    engine::ErrorReport::SetQuiet(true);
    Tap(Px({540.f, 960.f}));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 1);
}

TEST_F(EventSystemTest, AListenerMayDestroyItsButtonsScreenAndTheListenersAfterItAreDropped) {
    int clicks = 0;
    engine::Canvas& canvas = MakeCanvas();
    engine::Button& button = MakeButton("Close", canvas, {540.f, 960.f}, {300.f, 300.f}, clicks);
    // The counter from MakeButton runs before this listener and gives the expected 1. The one
    // added below would make it 2 if the button's remaining listeners still ran after its screen
    // was destroyed.
    button.AddListener([&canvas] { engine::Destroy(&canvas.GetGameObject()); });
    button.AddListener([&clicks] { ++clicks; });
    Tap(Px({540.f, 960.f}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(engine::UiSystem::Get().Canvases().empty());
    EXPECT_FALSE(engine::EventSystem::Get().Raycast(Px({540.f, 960.f})));
}

TEST_F(EventSystemTest, ALostReleaseNeitherClicksNorHoldsItsFingerForever) {
    int clicks = 0;
    engine::Canvas& screen = MakeCanvas();
    MakeButton("Retry", screen, {540.f, 960.f}, {300.f, 300.f}, clicks);
    Pointer(PointerEvent::Phase::Down, Px({540.f, 960.f}));
    // A second press by the same finger with no release between them stands for a lost Up. It
    // starts a fresh press, so the one Up that follows gives one click, not two or none.
    Pointer(PointerEvent::Phase::Down, Px({540.f, 960.f}));
    Pointer(PointerEvent::Phase::Up, Px({540.f, 960.f}));
    EXPECT_EQ(clicks, 1);

    // Every finger slot held by a press whose release never comes...
    for (int id = 1; id <= static_cast<int>(engine::EventSystem::kMaxPointers); ++id) {
        // Ids start at 1 so that finger 0 holds no slot. The closing tap therefore needs a free
        // one, and would go unheard if destroying the screen left these presses in place.
        Pointer(PointerEvent::Phase::Down, Px({540.f, 960.f}), id);
    }
    // ...comes free when the screen they pressed goes away.
    engine::Destroy(&screen.GetGameObject());
    int nextClicks = 0;
    MakeButton("Next", MakeCanvas(), {540.f, 960.f}, {300.f, 300.f}, nextClicks);
    Tap(Px({540.f, 960.f}));
    EXPECT_EQ(nextClicks, 1);
}

}  // namespace

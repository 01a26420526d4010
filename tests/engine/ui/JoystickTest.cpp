/*
 * Checks a joystick that appears where a finger lands and turns the drag into a direction of
 * length 0 to 1. The base fixture builds one stick with a radius of 100 canvas units, and the
 * tests feed it pointer events and read Direction() and IsHeld() straight afterwards. Positions of
 * the ring and knob are read from screen corners, after a call to Layout(). A second fixture puts
 * a fade overlay on top, to check fingers that went down while the stick was covered, and the last
 * test adds keyboard steering.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/FloatingJoystick.h"

namespace {

using engine::PointerEvent;
using engine::Vector2;

class JoystickTest : public ui_test::UiFixture {
protected:
    // The base SetUp() runs first, before anything is made. The pointers kept here are borrowed:
    // the images and the joystick live on objects in the canvas tree, and nothing in this class
    // deletes them.
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas();
        engine::RectTransform& area = Stretch("Joystick", *canvas);
        ring = &AddImage(MakeElement("Ring", area, {0.f, 0.f}, {240.f, 240.f}));
        knob = &AddImage(MakeElement("Knob", area, {0.f, 0.f}, {100.f, 100.f}));
        // Ring and knob are there to be seen; presses are meant for the area that carries the
        // joystick, so neither image may catch them.
        ring->SetRaycastTarget(false);
        knob->SetRaycastTarget(false);
        joystick = &area.GetGameObject().AddComponent<engine::FloatingJoystick>();
        joystick->SetRadius(100.f);
        // Handing over the images also hides them: the first test finds the ring inactive before
        // any press.
        joystick->SetStick(ring, knob);
    }

    static Vector2 CentreOf(const engine::Image& image) {
        Vector2 corners[4];
        engine::RectTransform::Of(image.GetTransform())->GetScreenCorners(corners);
        // The midpoint of two opposite corners is the centre even if the rect is scaled or turned.
        return (corners[0] + corners[2]) * 0.5f;
    }

    engine::Canvas* canvas = nullptr;
    engine::Image* ring = nullptr;
    engine::Image* knob = nullptr;
    engine::FloatingJoystick* joystick = nullptr;
};

TEST_F(JoystickTest, TheStickAppearsUnderTheFingerAndPointsWhereItDrags) {
    EXPECT_FALSE(ring->GetGameObject().ActiveSelf());
    Pointer(PointerEvent::Phase::Down, Px({300.f, 500.f}));
    ASSERT_TRUE(joystick->IsHeld());
    EXPECT_EQ(joystick->Direction(), Vector2(0.f));
    EXPECT_TRUE(ring->GetGameObject().ActiveSelf());
    EXPECT_TRUE(knob->GetGameObject().ActiveSelf());

    // Half the radius to the right and up: a direction of length 0.5 (in
    // canvas units, whatever the screen's scale).
    Pointer(PointerEvent::Phase::Move, Px({330.f, 540.f}));
    // The drag is (30, 40) canvas units, 50 long; divided by the radius of 100 it gives (0.3,
    // 0.4).
    EXPECT_NEAR(joystick->Direction().x, 0.3f, 1e-4f);
    EXPECT_NEAR(joystick->Direction().y, 0.4f, 1e-4f);
    Layout();
    // The ring stays where the finger went down, while the knob follows the finger.
    EXPECT_NEAR(CentreOf(*ring).x, Px({300.f, 0.f}).x, 1e-3f);
    EXPECT_NEAR(CentreOf(*ring).y, Px({0.f, 500.f}).y, 1e-3f);
    EXPECT_NEAR(CentreOf(*knob).x, Px({330.f, 0.f}).x, 1e-3f);
    EXPECT_NEAR(CentreOf(*knob).y, Px({0.f, 540.f}).y, 1e-3f);
}

TEST_F(JoystickTest, FarDragsClampToLengthOneWithTheKnobOnTheRimAndReleaseGivesZero) {
    Pointer(PointerEvent::Phase::Down, Px({500.f, 500.f}));
    Pointer(PointerEvent::Phase::Move, Px({500.f + 600.f, 500.f - 800.f}));
    // The drag (600, -800) is 1000 long, ten times the radius. Clamping keeps its heading and cuts
    // the length to 1, which gives (0.6, -0.8) and leaves the knob 100 canvas units from the
    // ring's centre.
    EXPECT_NEAR(glm::length(joystick->Direction()), 1.f, 1e-5f);
    EXPECT_NEAR(joystick->Direction().x, 0.6f, 1e-5f);
    EXPECT_NEAR(joystick->Direction().y, -0.8f, 1e-5f);
    Layout();
    EXPECT_NEAR(glm::distance(CentreOf(*knob), CentreOf(*ring)), Px({100.f, 0.f}).x, 1e-3f);

    // The release point is off the canvas, at x above 1080 and y below 0, and must still end the
    // hold.
    Pointer(PointerEvent::Phase::Up, Px({1100.f, -300.f}));
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Direction(), Vector2(0.f));
    EXPECT_FALSE(ring->GetGameObject().ActiveSelf());
    EXPECT_FALSE(knob->GetGameObject().ActiveSelf());
}

TEST_F(JoystickTest, APressTakenByAButtonAboveNeverStartsTheStickAndOtherFingersCannotSteerIt) {
    int clicks = 0;
    // Added to the canvas after the joystick's area, so it lies on top and takes the press.
    MakeButton("Pause", *canvas, {980.f, 1820.f}, {120.f, 120.f}, clicks);
    Tap(Px({980.f, 1820.f}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(joystick->IsHeld());

    Pointer(PointerEvent::Phase::Down, Px({300.f, 300.f}), 1);
    // Finger 1 already owns the stick, so finger 2 can neither steer it by moving nor let it go by
    // lifting.
    Pointer(PointerEvent::Phase::Down, Px({800.f, 300.f}), 2);
    Pointer(PointerEvent::Phase::Move, Px({800.f, 900.f}), 2);
    EXPECT_EQ(joystick->Direction(), Vector2(0.f));
    Pointer(PointerEvent::Phase::Up, Px({800.f, 900.f}), 2);
    EXPECT_TRUE(joystick->IsHeld());
    Pointer(PointerEvent::Phase::Move, Px({200.f, 300.f}), 1);
    // Finger 1 moved 100 units left, exactly the radius, so the length is 1 without clamping.
    EXPECT_NEAR(joystick->Direction().x, -1.f, 1e-5f);
}

TEST_F(JoystickTest, SwitchingTheStickOffLetsGo) {
    Pointer(PointerEvent::Phase::Down, Px({300.f, 300.f}));
    Pointer(PointerEvent::Phase::Move, Px({400.f, 300.f}));
    // No Up is sent, so switching the object off has to clear the hold and the direction by
    // itself; otherwise the last drag, a full (1, 0), would go on steering.
    joystick->GetGameObject().SetActive(false);
    EXPECT_EQ(joystick->Direction(), Vector2(0.f));
    EXPECT_FALSE(joystick->IsHeld());
}

}  // namespace

namespace {

// A fade overlay above the stick: a full-screen raycast image on a higher canvas.
class JoystickUnderAFadeTest : public JoystickTest {
protected:
    void SetUp() override {
        JoystickTest::SetUp();
        fade = &AddImage(Stretch("Overlay", MakeCanvas(100, "Fade")), engine::Color::Black());
    }
    engine::Image* fade = nullptr;
};

TEST_F(JoystickUnderAFadeTest, AFingerHeldAsTheFadeEndsSteersFromWhereItWentDown) {
    Pointer(PointerEvent::Phase::Down, Px({300.f, 500.f}));
    Pointer(PointerEvent::Phase::Move, Px({300.f, 580.f}));
    EXPECT_FALSE(joystick->IsHeld()) << "the fade swallows it";

    fade->SetRaycastTarget(false);  // the fade is over
    // No new pointer event is sent: the stick picks up the finger already held down during this
    // step.
    Step();
    ASSERT_TRUE(joystick->IsHeld());
    EXPECT_NEAR(joystick->Direction().x, 0.f, 1e-4f);
    // Measured from the original press at y 500, not from where the finger was when the fade
    // ended: 80 / 100 = 0.8.
    EXPECT_NEAR(joystick->Direction().y, 0.8f, 1e-4f) << "the swipe made under the fade counts";
    Layout();
    EXPECT_NEAR(CentreOf(*ring).y, Px({0.f, 500.f}).y, 1e-3f);
    Pointer(PointerEvent::Phase::Move, Px({400.f, 500.f}));
    EXPECT_NEAR(joystick->Direction().x, 1.f, 1e-4f);
    Pointer(PointerEvent::Phase::Up, Px({400.f, 500.f}));
    EXPECT_FALSE(joystick->IsHeld());
}

TEST_F(JoystickUnderAFadeTest, TapsUnderAFadeStaySwallowedAndAFingerLiftedInItLeavesNothing) {
    int clicks = 0;
    MakeButton("Start", *canvas, {540.f, 300.f}, {300.f, 200.f}, clicks);
    Pointer(PointerEvent::Phase::Down, Px({540.f, 300.f}));
    // Finger 0 stays down on the button while finger 1 goes down and up over the free area, all
    // under the fade.
    Pointer(PointerEvent::Phase::Down, Px({300.f, 1200.f}), 1);
    Pointer(PointerEvent::Phase::Up, Px({300.f, 1200.f}), 1);
    fade->SetRaycastTarget(false);
    Step();
    EXPECT_FALSE(joystick->IsHeld()) << "neither the finger on the button nor the lifted one starts the stick";
    Pointer(PointerEvent::Phase::Up, Px({540.f, 300.f}));
    EXPECT_EQ(clicks, 0) << "a press the fade swallowed never clicks";
    Tap(Px({540.f, 300.f}));
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST_F(JoystickTest, WithoutAFingerTheKeysSteerThroughTheStickAndAFingerTakesOver) {
    engine::Input::QueueKeyDown(engine::KeyCode::Left);
    Step();
    // The queued key takes effect in Step(), and a held Left key counts as a full-length
    // direction.
    EXPECT_EQ(joystick->Direction(), Vector2(-1.f, 0.f));
    Pointer(PointerEvent::Phase::Down, Px({300.f, 500.f}));
    Pointer(PointerEvent::Phase::Move, Px({300.f, 600.f}));
    EXPECT_NEAR(joystick->Direction().y, 1.f, 1e-5f) << "the finger steers while it holds the stick";
    EXPECT_NEAR(joystick->Direction().x, 0.f, 1e-5f);
    Pointer(PointerEvent::Phase::Up, Px({300.f, 600.f}));
    // The key was held all along, so it steers again as soon as the finger lifts, with no further
    // step.
    EXPECT_EQ(joystick->Direction(), Vector2(-1.f, 0.f));
    engine::Input::QueueKeyUp(engine::KeyCode::Left);
    Step();
    EXPECT_EQ(joystick->Direction(), Vector2(0.f));
}

}  // namespace

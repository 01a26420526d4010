/*
 * Checks how SDL events turn into engine input and window callbacks by pushing real events into
 * SDL's queue and reading what comes out. Each test pushes its events, calls `Poll` to take them
 * off the queue, then `Input::BeginFrame`, after which the pointer, key and steering state can be
 * read. Window and app events reach the listener during `Poll` itself, so those are checked with
 * no new frame. Key and stick state lives on between frames, and later steps of a test build on
 * what earlier ones left held.
 */
#include "engine/platform/sdl/SdlEventSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "support/EngineFixture.h"

namespace {

using engine::PointerEvent;

// Turns each callback into a word, with a different word for each value of a bool, so one vector
// comparison checks which calls came and in what order.
class ListenerLog final : public engine::WindowListener {
public:
    void OnQuitRequested() override { calls.push_back("quit"); }
    void OnResized() override { calls.push_back("resized"); }
    void OnFocusChanged(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
    void OnBackground(bool entering) override { calls.push_back(entering ? "background" : "foreground"); }
    std::vector<std::string> calls;
};

// Real SDL events through SDL's own queue; no window is needed for that.
class SdlEventSourceTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops whatever is already queued, so that `Poll` meets only the events the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Finger positions arrive as fractions of the window, and this size gives them round pixel
        // values: 0.25 across is 50.
        engine::Screen::Set(200, 100);
    }
    void TearDown() override {
        // The screen size is static and outlives the test, so it is set again here for whoever
        // runs next.
        engine::Screen::Set(540, 960);
        SDL_Quit();
        EngineFixture::TearDown();
    }

    static void PushFinger(Uint32 type, float x, float y, SDL_FingerID finger) {
        SDL_Event event{};
        event.type = type;
        // The id SDL gives to touches it makes from the mouse.
        event.tfinger.touchId = SDL_MOUSE_TOUCHID;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    // The key at `place` (where it sits on a US keyboard), printing
    // `letter` under the player's layout.
    static void PushKey(Uint32 type, SDL_Scancode place, bool repeat = false,
                        SDL_Keycode letter = SDLK_UNKNOWN) {
        // Without a `letter` the keycode stays SDLK_UNKNOWN, so such a key can be recognised only
        // by its scancode.
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = place;
        event.key.keysym.sym = letter;
        event.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&event);
    }
    // `windowEvent` matters only with SDL_WINDOWEVENT; other types leave it at 0.
    static void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event event{};
        event.type = type;
        event.window.event = windowEvent;
        SDL_PushEvent(&event);
    }

    // Declared before `_source`, which holds its address: members are destroyed in reverse order,
    // so the log outlives the source.
    ListenerLog _log;
    engine::SdlEventSource _source{&_log};
};

TEST_F(SdlEventSourceTest, FingersBecomePointerEventsInPixelsFromTheBottomLeft) {
    PushFinger(SDL_FINGERDOWN, 0.25f, 0.1f, 0);
    PushFinger(SDL_FINGERMOTION, 0.5f, 0.5f, 0);
    PushFinger(SDL_FINGERUP, 1.f, 1.f, 0);
    PushFinger(SDL_FINGERDOWN, 0.f, 0.f, 2);
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;  // the same press as a finger: taken once, through the finger
    mouse.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&mouse);
    _source.Poll();
    engine::Input::BeginFrame();

    const std::vector<PointerEvent>& events = engine::Input::PointerEvents();
    // Five events went in and four come out: the mouse button adds none.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].phase, PointerEvent::Phase::Down);
    // SDL measures y from the top, the engine from the bottom: (1 - 0.1) * 100 = 90.
    EXPECT_EQ(events[0].position, engine::Vector2(50, 90));
    EXPECT_EQ(events[1].phase, PointerEvent::Phase::Move);
    EXPECT_EQ(events[1].position, engine::Vector2(100, 50));
    EXPECT_EQ(events[2].phase, PointerEvent::Phase::Up);
    EXPECT_EQ(events[2].position, engine::Vector2(200, 0));
    EXPECT_EQ(events[3].pointerId, 2);
    EXPECT_EQ(events[3].position, engine::Vector2(0, 100));
}

TEST_F(SdlEventSourceTest, TheGamesKeysGoToInputAndWindowEventsToTheListener) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_T);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);  // not a key the game reads
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK);
    _source.Poll();
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::T));
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Return));
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape)) << "a phone's back button";

    PushKey(SDL_KEYDOWN, SDL_SCANCODE_T, true);  // held down: repeats are not new presses
    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN);
    _source.Poll();
    engine::Input::BeginFrame();
    // No key-up came for T, so it still counts as held while its press belongs to the frame
    // before.
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::T));
    EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::T));
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Return));

    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED);
    Push(SDL_APP_WILLENTERBACKGROUND);
    Push(SDL_APP_DIDENTERFOREGROUND);
    Push(SDL_QUIT);
    _source.Poll();
    EXPECT_EQ(_log.calls,
              (std::vector<std::string>{"blur", "focus", "resized", "background", "foreground", "quit"}));
}

}  // namespace

namespace {

TEST_F(SdlEventSourceTest, SteeringKeysAndAControllersLeftStickSteer) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_D);
    _source.Poll();
    engine::Input::BeginFrame();
    // Two keys give (1, 1), cut to length one: 1 / sqrt(2) = 0.7071 on each axis.
    EXPECT_NEAR(engine::Input::Steering().x, 0.7071f, 1e-4f) << "up and right: a full push on the diagonal";
    EXPECT_NEAR(engine::Input::Steering().y, 0.7071f, 1e-4f);

    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = 32767;  // pulled toward the player: down on the screen
    SDL_PushEvent(&axis);
    _source.Poll();
    engine::Input::BeginFrame();
    // Up and D are still held here, so an x of 0 shows that the keys add nothing to the stick.
    EXPECT_NEAR(engine::Input::Steering().x, 0.f, 1e-4f) << "a pushed stick wins over the keys";
    EXPECT_NEAR(engine::Input::Steering().y, -1.f, 1e-4f);

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 7;
    SDL_PushEvent(&removed);
    // With Up released only D remains, so the steering falls back to a plain push to the right.
    PushKey(SDL_KEYUP, SDL_SCANCODE_UP);
    _source.Poll();
    engine::Input::BeginFrame();
    EXPECT_EQ(engine::Input::Steering(), engine::Vector2(1.f, 0.f)) << "an unplugged stick lets go";
}

TEST_F(SdlEventSourceTest, SteeringKeysGoByTheirPlaceWhateverTheLayoutPrintsOnThem) {
    // On a French keyboard the keys where W and A sit print Z and Q.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W, false, SDLK_z);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, false, SDLK_q);
    _source.Poll();
    engine::Input::BeginFrame();
    EXPECT_NEAR(engine::Input::Steering().x, -0.7071f, 1e-4f) << "up and left, as the keys' shape says";
    EXPECT_NEAR(engine::Input::Steering().y, 0.7071f, 1e-4f);
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Q)) << "the key printing Q is the left-hand A";
}

}  // namespace

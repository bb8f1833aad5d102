// SDL events into touches, the back key and app events, through the engine's input frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Platform.h"
#include "platform/sdl/SdlEvents.h"

namespace sdl {
namespace {

// Only the button member of the event union is filled, for presses and releases alike. Its state
// field stays zero even for a press, so the event type alone tells the two apart.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Here state is a mask of the buttons held during the motion, such as SDL_BUTTON_LMASK, not a
// button number; 0 means that none is held.
SDL_Event Motion(int x, int y, Uint32 state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}

// data1 and data2 stay zero, so a size change made here carries no size.
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// The translator and the input live through a whole test, so a finger pressed in one Frame is
// still held in the next. Each test starts with fresh ones.
class Events : public ::testing::Test {
  protected:
    // One poll's worth of events, then the engine's input frame.
    void Frame(std::initializer_list<SDL_Event> list, float scale = 1) {
        // Cleared before each frame so that a check sees just what this frame's events caused.
        // Otherwise a quit request from one frame would make the next frame's quit check pass by
        // itself.
        app = {};
        actions = {};
        for (const auto& e : list) translator.Handle(e, scale, scale, input, app, actions);
        // Must follow the events: the checks read the touch phases that this call brings up to
        // date.
        input.BeginFrame();
    }
    // Null when no touch has id 0, so tests assert on it before reading a finger that might be
    // missing.
    const eng::Touch* Finger() const { return input.FindTouch(0); }

    EventTranslator translator;
    eng::Input input;
    eng::AppEvents app;
    EventTranslator::Actions actions;
};

TEST_F(Events, TheMouseIsOneFingerThroughItsPhases) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20)});
    ASSERT_NE(Finger(), nullptr);
    EXPECT_EQ(Finger()->phase, eng::TouchPhase::Began);
    EXPECT_EQ(Finger()->position, (eng::Vec2{10, 20}));

    Frame({Motion(15, 25, SDL_BUTTON_LMASK)});
    EXPECT_EQ(Finger()->phase, eng::TouchPhase::Moved);
    EXPECT_EQ(Finger()->position, (eng::Vec2{15, 25}));

    Frame({});
    EXPECT_EQ(Finger()->phase, eng::TouchPhase::Stationary);

    // An ended finger is still listed for one frame with phase Ended and its last place; the empty
    // frame after it drops the finger.
    Frame({Mouse(SDL_MOUSEBUTTONUP, 16, 26)});
    EXPECT_EQ(Finger()->phase, eng::TouchPhase::Ended);
    Frame({});
    EXPECT_EQ(input.GetTouchCount(), 0);
}

TEST_F(Events, AClickWithinOneFrameIsNotLost) {
    // Both events arrive before one BeginFrame. The press is reported first and the release is
    // held over, so the next frame shows Ended without any new event.
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 5, 5), Mouse(SDL_MOUSEBUTTONUP, 5, 5)});
    ASSERT_NE(Finger(), nullptr);
    EXPECT_EQ(Finger()->phase, eng::TouchPhase::Began);
    Frame({});
    ASSERT_NE(Finger(), nullptr);
    EXPECT_EQ(Finger()->phase, eng::TouchPhase::Ended);
}

TEST_F(Events, OnlyTheLeftButtonAndOnlyAHeldMouseMakeTouches) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), Motion(8, 8, 0)});
    EXPECT_EQ(input.GetTouchCount(), 0);
    // A release that happened out of sight shows as a motion without the button: the finger ends.
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 5, 5)});
    Frame({Motion(30, 30, 0)});
    ASSERT_NE(Finger(), nullptr);
    EXPECT_EQ(Finger()->phase, eng::TouchPhase::Ended);
    // The translator's own record of the held finger has to clear along with the touch.
    EXPECT_FALSE(translator.FingerDown());
}

TEST_F(Events, WindowCoordinatesBecomeDrawablePixels) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 100, 50)}, 2.0f);
    ASSERT_NE(Finger(), nullptr);
    EXPECT_EQ(Finger()->position, (eng::Vec2{200, 100}));
}

TEST_F(Events, LosingFocusWhileHeldCancelsTheFinger) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 5, 5)});
    Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    ASSERT_NE(Finger(), nullptr);
    EXPECT_EQ(Finger()->phase, eng::TouchPhase::Canceled);
    // Focus loss alone is no pause: the list holds FocusLost and nothing else.
    EXPECT_EQ(app.changes, (std::vector<eng::AppEvents::Kind>{eng::AppEvents::Kind::FocusLost}));
    // The release that may follow on return does not end a finger that is gone.
    Frame({Window(SDL_WINDOWEVENT_FOCUS_GAINED), Mouse(SDL_MOUSEBUTTONUP, 5, 5)});
    EXPECT_EQ(input.GetTouchCount(), 0);
    EXPECT_EQ(app.changes, (std::vector<eng::AppEvents::Kind>{eng::AppEvents::Kind::FocusGained}));
}

TEST_F(Events, PauseAndFocusAreReportedOncePerChange) {
    using K = eng::AppEvents::Kind;
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    // Minimising usually arrives with focus loss and a hide; the game hears one pause.
    Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED),
           Window(SDL_WINDOWEVENT_HIDDEN), background});
    // Four events give two changes: minimising, hiding and entering the background all fold into
    // the one Pause.
    EXPECT_EQ(app.changes, (std::vector<K>{K::FocusLost, K::Pause}));
    // Back in the foreground but still minimised: still paused.
    Frame({foreground});
    EXPECT_TRUE(app.changes.empty());
    // No shown event is sent: the restore alone also ends the hidden state. The second focus gain
    // changes nothing and so adds no entry.
    Frame({Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED),
           Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(app.changes, (std::vector<K>{K::Resume, K::FocusGained}));
    EXPECT_FALSE(app.quitRequested);
}

TEST_F(Events, KeysAndClosing) {
    Frame({Key(SDLK_ESCAPE)});
    EXPECT_TRUE(input.backKeyDown);
    Frame({Key(SDLK_ESCAPE, 1)});  // a held key's repeats are not further presses
    EXPECT_FALSE(input.backKeyDown);
    Frame({Key(SDLK_F11)});
    // Fullscreen is a request to the caller through actions; the game's input gets no back press
    // from it.
    EXPECT_TRUE(actions.toggleFullscreen);
    EXPECT_FALSE(input.backKeyDown);
    Frame({Window(SDL_WINDOWEVENT_SIZE_CHANGED)});
    EXPECT_TRUE(actions.resized);
    Frame({Window(SDL_WINDOWEVENT_CLOSE)});
    EXPECT_TRUE(app.quitRequested);
    // SDL_QUIT and the window's close event are separate ways to the same flag, so each is checked
    // in a frame of its own.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Frame({quit});
    EXPECT_TRUE(app.quitRequested);
}

}  // namespace
}  // namespace sdl

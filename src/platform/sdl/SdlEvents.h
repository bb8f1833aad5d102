// Turns SDL events into the engine's touches, back key and app events.
#pragma once

#include "engine/Math.h"

union SDL_Event;

namespace eng {
class Input;
struct AppEvents;
}  // namespace eng

namespace sdl {

// The mouse is finger 0: Began on the left button's press, Moved while held and moving, Ended on
// release (the engine gives Stationary to a held finger that did not move). Losing focus while
// held cancels the finger, since its release may never arrive. Pause follows the app going to the
// background or the window being minimised or hidden; each change of pause or focus is reported
// once, however many SDL events announce it.
class EventTranslator {
  public:
    struct Actions {
        bool toggleFullscreen = false;
        bool resized = false;
    };

    // `pixelsPerWindowX/Y` scale window coordinates to drawable pixels (high-density screens);
    // `origin` (drawable pixels) is the top left of the game's picture in the window, which is where
    // touches are measured from.
    void Handle(const SDL_Event& e, float pixelsPerWindowX, float pixelsPerWindowY, eng::Input& input,
                eng::AppEvents& events, Actions& actions, eng::Vec2 origin = {});

    bool FingerDown() const { return down_; }
    bool Paused() const { return background_ || minimised_; }
    bool Focused() const { return focused_; }

  private:
    void SetPaused(bool background, bool minimised, eng::AppEvents& events);
    void SetFocused(bool focused, eng::Input& input, eng::AppEvents& events);

    bool down_ = false;
    bool focused_ = true;
    bool background_ = false;
    bool minimised_ = false;
};

}  // namespace sdl

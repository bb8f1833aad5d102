// SDL event translation: mouse as one finger, keys, window and app lifecycle events.
#include "platform/sdl/SdlEvents.h"

#include <SDL.h>

#include "engine/Input.h"
#include "engine/Platform.h"

namespace sdl {

// Sorts each SDL event into one of three outputs: touches and the back key are queued on the
// input, pause, focus and quit go into the app events, and window chores are left as flags for the
// caller. Four flags outlive the single event (finger down, focused, background, minimised), and
// an event counts only by how it changes them, which is how repeats are dropped.
void EventTranslator::SetPaused(bool background, bool minimised, eng::AppEvents& events) {
    bool was = Paused();
    background_ = background;
    minimised_ = minimised;
    // Two causes share one pause: minimising and then going to the background gives one Pause, and
    // coming to the foreground while still minimised gives no Resume until the window is restored.
    if (Paused() != was)
        events.changes.push_back(Paused() ? eng::AppEvents::Kind::Pause : eng::AppEvents::Kind::Resume);
}

void EventTranslator::SetFocused(bool focused, eng::Input& input, eng::AppEvents& events) {
    if (focused == focused_) return;
    focused_ = focused;
    if (!focused && down_) {
        input.QueueCancel(0);
        // With the finger already up here, a button release that does arrive later is ignored
        // instead of ending a cancelled touch.
        down_ = false;
    }
    events.changes.push_back(focused ? eng::AppEvents::Kind::FocusGained : eng::AppEvents::Kind::FocusLost);
}

void EventTranslator::Handle(const SDL_Event& e, float sx, float sy, eng::Input& input,
                             eng::AppEvents& events, Actions& actions, eng::Vec2 origin) {
    // At scale 2 with the picture starting at pixel 40, window x 100 becomes 100 * 2 - 40 = 160.
    auto at = [&](int x, int y) { return eng::Vec2{x * sx - origin.x, y * sy - origin.y}; };
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            events.quitRequested = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true, minimised_, events);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false, minimised_, events);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    events.quitRequested = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetFocused(false, input, events);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetFocused(true, input, events);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetPaused(background_, true, events);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    SetPaused(background_, false, events);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    // Only a flag, so a burst of size events costs the caller one refresh.
                    actions.resized = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // A held key repeats its down event; without this, holding F11 would keep asking for a
            // toggle and holding Escape would queue many back keys.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) input.QueueBackKey();
            if (e.key.keysym.sym == SDLK_F11) actions.toggleFullscreen = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || down_) break;
            down_ = true;
            input.QueuePress(0, at(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a known press, such as one after a focus loss, has no finger to
            // end.
            if (e.button.button != SDL_BUTTON_LEFT || !down_) break;
            down_ = false;
            input.QueueRelease(0, at(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (!down_) break;
            if (!(e.motion.state & SDL_BUTTON_LMASK)) {
                // The release happened where we could not see it (outside the window without capture).
                down_ = false;
                input.QueueRelease(0, at(e.motion.x, e.motion.y));
                break;
            }
            input.QueueMove(0, at(e.motion.x, e.motion.y));
            break;
        default:
            break;
    }
}

}  // namespace sdl

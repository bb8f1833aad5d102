// The size of a window as the X server has it, which SDL's own idea may not match (SDL assumes a
// fullscreen request was honoured even when no window manager runs to honour it).
#pragma once

struct SDL_Window;

namespace sdl {

// The window's size in pixels from the X server; false when the window is not an X11 window (or
// the game was built without Xlib).
bool X11WindowSize(SDL_Window* window, int& width, int& height);

}  // namespace sdl

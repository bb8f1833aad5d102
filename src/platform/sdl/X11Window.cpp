// Reading a window's size from the X server. Xlib's macros (None, Bool, Status...) stay in this file.
#include "platform/sdl/X11Window.h"

#include <SDL.h>

#if defined(PURR_HAVE_XLIB)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace sdl {

bool X11WindowSize(SDL_Window* window, int& width, int& height) {
#if defined(PURR_HAVE_XLIB)
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return false;
    width = a.width;
    height = a.height;
    return width > 0 && height > 0;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

}  // namespace sdl

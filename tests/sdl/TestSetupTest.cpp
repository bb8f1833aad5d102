// Set-up shared by the SDL backend's checks: the drivers they run on, and the leak check.
#include <cstdlib>

namespace {

// Drawing goes to the offscreen driver (no X server needed) and sound to the dummy driver,
// unless the caller chose others (e.g. SDL_VIDEODRIVER=x11 under xvfb-run).
const bool kDrivers = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace

// The system's GL driver (Mesa), SDL and HarfBuzz keep allocations until the process ends, and
// Mesa's driver is unloaded by then, so the leak report names no module a suppression could
// match. Sanitizer builds of this one program skip the exit-time leak check; address and
// undefined-behaviour checks stay on.
extern "C" int __lsan_is_turned_off() {
    return 1;
}

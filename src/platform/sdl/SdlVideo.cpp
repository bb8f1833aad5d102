// Window, renderer, fullscreen, frame pacing and PNG read-back.
#include "platform/sdl/SdlVideo.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/sdl/X11Window.h"

namespace sdl {

namespace {

const char* kNoDisplayHint = "run it under xvfb-run (xvfb-run -a purrimeter ...) or pass --headless";

// Wayland's default socket needs no variable.
bool WaylandSocket() {
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return run && *run && std::filesystem::exists(std::filesystem::path(run) / "wayland-0", ec);
}

}  // namespace

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool DisplayLikely() {
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || WaylandSocket();
}

bool IsHeadlessVideoDriver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

SdlVideo::~SdlVideo() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlVideo::Open(const VideoOptions& o, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        renderer_ = nullptr;
        window_ = nullptr;
        if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ownsVideo_ = false;
        return false;
    };
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Pressing and releasing the mouse is one finger; a real touch screen's fingers arrive as the
    // same mouse events, so touches are not reported twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
#ifdef __EMSCRIPTEN__
    const bool driverChosen = true;  // a browser tab has its one video driver, the page's canvas
#else
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool driverChosen = chosen && *chosen;
#endif
    if (!driverChosen && !DisplayLikely())
        return fail(std::string("No display available (neither DISPLAY nor WAYLAND_DISPLAY is set): ") +
                    kNoDisplayHint + ".");
    if (!driverChosen) {
        // Only the display systems that are there are tried: probing Wayland without one prints
        // an error line of its own, and the fallback drivers would open an unseen window.
        std::string drivers;
        if (EnvSet("WAYLAND_DISPLAY") || WaylandSocket()) drivers = "wayland";
        if (EnvSet("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // An X server that has just seen a connection close sometimes refuses the next one for a
    // moment (seen with Xvfb when a process opens windows one after another): try a few times.
    bool started = false;
    for (int attempt = 0; attempt < 4 && !started; ++attempt) {
        if (attempt > 0) SDL_Delay(50);
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!started)
        return fail(std::string("No display available (") + SDL_GetError() + "): " + kNoDisplayHint + ".");
    ownsVideo_ = true;
    if (!driverChosen && IsHeadlessVideoDriver(SDL_GetCurrentVideoDriver()))
        return fail(std::string("No display available (the X11 or Wayland display cannot be opened): ") +
                    kNoDisplayHint + ".");

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, flags);
    if (!window_)
        return fail(std::string("Cannot open a window (") + SDL_GetError() + "): " + kNoDisplayHint + ".");
    SDL_SetWindowMinimumSize(window_, 240, 240);
    // The game has no text entry; an active text input would only bring up input-method windows.
    SDL_StopTextInput();

    Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail(std::string("Cannot create a renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    vsyncWanted_ = o.vsync;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    RefreshSize();
    return true;
}

bool VsyncSuits(int refreshHz, int targetFps) {
    if (targetFps <= 0 || refreshHz <= 0) return true;
    return std::abs(refreshHz - targetFps) <= 2;
}

int SdlVideo::RefreshRate() const {
    SDL_DisplayMode mode{};
    if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void SdlVideo::UseVsyncFor(int targetFps) {
    if (!renderer_) return;
    bool on = vsyncWanted_ && VsyncSuits(RefreshRate(), targetFps);
    if (on != vsync_ && SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) vsync_ = on;
}

const char* SdlVideo::DriverName() const {
    return SDL_GetCurrentVideoDriver();
}

void SdlVideo::RefreshSize() {
    if (!renderer_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        pixelW_ = w;
        pixelH_ = h;
    }
}

float SdlVideo::PixelsPerWindowX() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w > 0 ? static_cast<float>(pixelW_) / static_cast<float>(w) : 1.0f;
}

float SdlVideo::PixelsPerWindowY() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h > 0 ? static_cast<float>(pixelH_) / static_cast<float>(h) : 1.0f;
}

bool SdlVideo::IsFullscreen() const {
    return window_ && (desktopWindow_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

void SdlVideo::MatchTrueSize() {
    int trueW = 0, trueH = 0, w = 0, h = 0;
    if (!X11WindowSize(window_, trueW, trueH)) return;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != trueW || h != trueH) SDL_SetWindowSize(window_, trueW, trueH);
}

void SdlVideo::ToggleFullscreen() {
    if (!window_) return;
    if (desktopWindow_) {
        desktopWindow_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, restoreW_, restoreH_);
        SDL_SetWindowPosition(window_, restoreX_, restoreY_);
    } else if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        SDL_SetWindowFullscreen(window_, 0);
        MatchTrueSize();
    } else {
        SDL_GetWindowPosition(window_, &restoreX_, &restoreY_);
        SDL_GetWindowSize(window_, &restoreW_, &restoreH_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        int trueW = 0, trueH = 0, w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (X11WindowSize(window_, trueW, trueH) && (trueW != w || trueH != h)) {
            // SDL took the request as done, but the window kept its size: no window manager acted
            // on it. Drawing at the display's size into the smaller window would put the picture
            // and the clicks in different places, so the window itself covers the display instead.
            SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowSize(window_, trueW, trueH);
            SDL_Rect bounds{};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0) {
                SDL_SetWindowBordered(window_, SDL_FALSE);
                SDL_SetWindowPosition(window_, bounds.x, bounds.y);
                SDL_SetWindowSize(window_, bounds.w, bounds.h);
                desktopWindow_ = true;
            }
        }
    }
    RefreshSize();
}

void SdlVideo::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

bool SdlVideo::SavePng(const std::string& path, std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!renderer_) return fail("no renderer");
    if (pixelW_ <= 0 || pixelH_ <= 0) return fail("the window has no size");
    // The whole window, letterbox bars included: reading measures from the viewport.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pixelW_, pixelH_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return fail(SDL_GetError());
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    std::string why = ok ? "" : SDL_GetError();
    if (ok) {
        // The frame is opaque; a PNG with the back buffer's undefined alpha would look washed out.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        auto* px = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) px[y * (s->pitch / 4) + x] |= 0xFF000000u;
        ok = IMG_SavePNG(s, path.c_str()) == 0;
        if (!ok) why = IMG_GetError();
    }
    SDL_FreeSurface(s);
    return ok ? true : fail(why);
}

}  // namespace sdl

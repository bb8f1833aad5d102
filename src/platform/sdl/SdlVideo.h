// The window and its renderer: creation with a clear no-display error, fullscreen, sizes,
// presenting with frame pacing, and reading the frame back as PNG.
#pragma once

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace sdl {

struct VideoOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Purrimeter";
};

class SdlVideo {
  public:
    SdlVideo() = default;
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // Starts SDL video, opens the window and the renderer. On failure *error holds one line that
    // says what is missing and what to do about it; nothing is left open.
    bool Open(const VideoOptions& options, std::string* error);

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    const char* DriverName() const;
    bool VsyncReported() const { return vsync_; }
    // Turns vsync on only where it keeps the target rate (see VsyncSuits), off elsewhere, where
    // the frame cap alone paces the game. Called at start and when the game sets its rate.
    void UseVsyncFor(int targetFps);
    // The refresh rate of the window's display, 0 when unknown.
    int RefreshRate() const;

    // Drawable size in pixels (larger than the window size on high-density screens).
    int PixelWidth() const { return pixelW_; }
    int PixelHeight() const { return pixelH_; }
    // Re-reads the drawable size, after a resize or a fullscreen change.
    void RefreshSize();
    // Window coordinates (mouse events) to drawable pixels.
    float PixelsPerWindowX() const;
    float PixelsPerWindowY() const;

    // Fullscreen on the window's display and back. Where nothing honours the request (an X server
    // without a window manager), a borderless window over the whole display stands in for it, so
    // the size the game draws at is always the window's true size.
    void ToggleFullscreen();
    bool IsFullscreen() const;

    // Shows the drawn frame (blocking for the display's refresh when vsync really works).
    void Present();

    // Writes what is in the back buffer now (drawn, not yet presented) as PNG.
    bool SavePng(const std::string& path, std::string* error) const;

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool ownsVideo_ = false;
    bool vsync_ = false;
    bool vsyncWanted_ = true;
    int pixelW_ = 0, pixelH_ = 0;
    // The borderless stand-in for fullscreen, and the window it replaced.
    bool desktopWindow_ = false;
    int restoreX_ = 0, restoreY_ = 0, restoreW_ = 0, restoreH_ = 0;
    // Where SDL's idea of the window's size differs from the X server's, SDL is told the truth.
    void MatchTrueSize();
};

// Whether waiting for the display's refresh suits a target frame rate: on a display of that
// rate (or of unknown rate), and with no cap; a 75, 120 or 144 Hz display under a 60 fps cap
// would make every other frame wait an extra refresh, so there the cap paces alone.
bool VsyncSuits(int refreshHz, int targetFps);

// Whether a video driver name means no real screen: SDL falls back to these when there is no
// X11 or Wayland display, and a window there would run unseen.
bool IsHeadlessVideoDriver(const char* name);

// Whether an X11 or Wayland display may be there to open. Without one (and without an explicit
// SDL_VIDEODRIVER) the start stops before SDL probes drivers, which prints lines of its own.
bool DisplayLikely();

// Whether the environment variable is set to something (an empty value counts as unset).
bool EnvSet(const char* name);

}  // namespace sdl

// The desktop platform on SDL2: a landscape window, drawing, text, sound, mouse-as-finger input,
// the data folder, the system language and links. The app creates it with CreateSdlPlatform.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"

namespace sdl {

struct SdlOptions {
    // Asset roots, tried in order (DefaultAssetRoots: the program's own content first).
    // atlas/atlas.json, fonts/<Family>.ttf|.otf and sound/<Key>.wav|.ogg are looked up under them.
    std::vector<std::filesystem::path> assetRoots;
    // The data folder; empty = SDL_GetPrefPath("Purrimeter", "Purrimeter").
    std::filesystem::path dataDir;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // The narrowest shape (width ÷ height) the game is drawn at: a narrower window shows it in a
    // centred band between black bars, and the game sees only the band. 0 = any shape.
    float minAspect = 0;
    bool vsync = true;
    int targetFps = 60;
    std::string title = "Purrimeter";
    // In a browser tab the page shows the canvas when the frame hands control back, and the
    // browser's animation frames pace the loop: the frame is presented at the end of Render and
    // FrameDelta never sleeps.
    bool browserTab = false;
};

// Recent frame durations, for a --frame-stats report.
struct FrameTimes {
    std::size_t frames = 0;   // how many of the recent frames the figures cover
    double p50 = 0, p99 = 0;  // seconds
};

class SdlPlatform : public eng::Platform {
  public:
    ~SdlPlatform() override;

    // Presents the frame drawn by the previous Render, then reads the window's events: the mouse
    // as finger 0, Escape as the back key, F11 toggling fullscreen, closing as a quit request, and
    // backgrounding / minimising / focus as pause and focus changes (each reported once per change).
    void PollEvents(eng::Input& input, eng::AppEvents& events) override;
    // Waits out the rest of the frame at the target rate and returns the real frame time.
    double FrameDelta() override;
    void SetTargetFrameRate(int fps) override;
    // Draws the scene into the back buffer; it is shown at the next PollEvents, so a screenshot
    // taken in between holds exactly this frame.
    void Render(const eng::Scene& scene) override;
    // Writes the frame drawn by the last Render as PNG. False (with an error line) when no frame
    // has been drawn since the last present, or the file cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file) override;
    // The size of the game's picture: the window's drawable size, or its letterboxed band.
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    eng::SafeArea GetSafeArea() const override;  // a desktop window has no unsafe margins
    std::filesystem::path DataDir() const override;
    // "language_COUNTRY" or "language" strings from the system; {"en"} when the system names none
    // (a plain C locale).
    std::vector<std::string> PreferredLocales() const override;
    // Hands a safe http(s) link to the system's opener; the opener's answer cannot be trusted, so
    // true means only that the link was handed on. Nothing is logged.
    bool OpenURL(const std::string& url) override;
    eng::AudioOut& Audio() override;

    // ---- desktop extras, for the app's command line and for checks
    FrameTimes GetFrameTimes() const;
    void ToggleFullscreen();
    bool IsFullscreen() const;
    // How many label images have been rasterised since start (a label that keeps its text and
    // style is rasterised once).
    std::uint64_t TextRasterCount() const;
    // Label images held now (in use, or kept a while for labels that come back).
    std::size_t TextImageCount() const;
    bool SoundDeviceOpen() const;
    // The app goes into the background (true) or comes back (false), as the system would say it;
    // the next PollEvents reports the pause or the resume. For hosts that learn of it themselves,
    // such as a browser page being hidden.
    void SetBackground(bool background);
    // In a browser tab the page downloads some art pages and fonts after the game has started:
    // while `expected`, those not there yet are drawn as plain shapes (pages) or not at all (a
    // font), quietly; AssetsArrived has them looked for again. Once no more are expected, what is
    // still missing is reported as any missing asset is.
    void SetLateAssets(bool expected);
    void AssetsArrived();
    // Draw calls of the last rendered frame.
    int LastDrawCalls() const;
    // How many frames have been shown so far, and when the last one was (start-up measurement).
    std::uint64_t PresentedFrames() const;
    std::chrono::steady_clock::time_point LastPresentAt() const;

  private:
    friend std::unique_ptr<SdlPlatform> CreateSdlPlatform(const SdlOptions&, std::string*);
    struct Impl;
    SdlPlatform();
    std::unique_ptr<Impl> impl_;
};

// Opens the window and everything behind it. On failure returns nullptr and *error holds one
// line for the user (with no display: what is missing, and to use xvfb-run or --headless).
std::unique_ptr<SdlPlatform> CreateSdlPlatform(const SdlOptions& options, std::string* error);

}  // namespace sdl

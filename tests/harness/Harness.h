// The test harness: the real InGame scene on the headless backend, with a temporary data folder
// (removed afterwards), a fixed seed and a fake wall clock, plus helpers to drive it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Math.h"
#include "engine/WallClock.h"
#include "game/core/GameManager.h"
#include "platform/headless/HeadlessPlatform.h"

namespace eng {
class Button;
class Object;
class Scene;
}  // namespace eng

namespace purr {

struct HarnessOptions {
    uint32_t seed = 20240310;
    eng::DateTime start{2024, 3, 10, 12, 0, 0, 0};
    int screenWidth = 1280;
    int screenHeight = 720;
    eng::SafeArea safeArea{};  // unsafe screen margins in pixels
    std::vector<std::string> locales{"en_US", "en"};
    GameServices services{};
    // Content roots tried before the game's own (to shadow a file such as Scene/InGame.json).
    std::vector<std::filesystem::path> contentRootsFirst;
    // Writes files into the data folder before the first launch (a save to load, prefs...).
    std::function<void(const std::filesystem::path& dataDir)> prepare;
    // Keep the engine log off stderr (lines are still recorded).
    bool quiet = true;
    // Record the sounds played and the log lines (off for long runs nothing reads them in).
    bool keepRecords = true;
    // Launch at once; otherwise call Launch() after adjusting things.
    bool launch = true;
    // Start on the title scene, which prepares InGame behind it, instead of in the game.
    bool startOnTitle = false;
    // Let the cross-promotion recommend the sibling games at a scene start. Off, both count as
    // installed (unless the preferences already hold counters), so no panel interrupts other tests.
    bool crossPromotion = false;
};

class Harness {
  public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();  // quits through the normal quit path, then removes the data folder
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Builds the app and the InGame scene on the data folder (the scene's creation step runs here).
    void Launch();
    // Quits saving (the app's quit path), then launches a new app and scene on the same data folder.
    void Relaunch();
    // Quits through the app's quit path (saving); the scene is gone afterwards.
    void Quit();
    bool IsRunning() const { return app_ != nullptr; }

    eng::App& app() { return *app_; }
    eng::HeadlessPlatform& platform() { return *platform_; }
    eng::Scene& scene();
    GameManager& gm();
    MyInfo& record() { return gm().myInfo; }
    eng::FakeWallClock& wallClock() { return wallClock_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The save file, once every save the running game asked for is on disk.
    std::filesystem::path SavePath() const;

    // ---- running
    void RunFrames(int count);
    // Runs frames until `seconds` more of game time have passed.
    void RunSeconds(double seconds);
    // Runs frames until `seconds` more of real time have passed.
    void RunRealSeconds(double seconds);

    // ---- input (each helper runs the frames its gesture needs)
    // Presses and releases over the centre of an interface object (its button) or a world object.
    void Tap(const eng::Object* object);
    void Tap(const eng::Button* button);
    void TapScreen(eng::Vec2 screen);
    // Presses at `from`, moves in `steps` frames to `to`, releases there; screen pixels.
    void DragScreen(eng::Vec2 from, eng::Vec2 to, int steps = 6);
    // The same between two world points.
    void DragWorld(eng::Vec3 from, eng::Vec3 to, int steps = 6);
    void Back();
    // Puts a fresh game past the first run's lessons and their explanation panels, for tests of the
    // board and the stages that are not about the lessons: no finger, no lesson holding the stage or
    // the summons, every explanation counted as shown.
    void FinishLessons();
    // The screen point of an object's centre (interface or world).
    eng::Vec2 ScreenPointOf(const eng::Object* object);

    // ---- records
    const std::vector<eng::PlayedSound>& Sounds() { return platform_->Sounds(); }
    int CountSound(const std::string& name) { return platform_->CountSound(name); }
    void ClearSounds() { platform_->ClearSounds(); }
    const std::vector<eng::LoggedLine>& LogLines() { return platform_->LogLines(); }
    bool HasLogLine(const std::string& text) { return platform_->HasLogLine(text); }
    // Lines at error level.
    std::vector<std::string> ErrorLines();

  private:
    HarnessOptions options_;
    std::filesystem::path dataDir_;
    eng::FakeWallClock wallClock_;
    std::unique_ptr<eng::HeadlessPlatform> platform_;
    std::unique_ptr<eng::App> app_;
};

}  // namespace purr

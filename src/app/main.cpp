// The program: reads the command line, picks the backend (window or headless) and runs the title and
// then the InGame scene until it quits.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "app/DumpSave.h"
#include "app/FixedStepPlatform.h"
#include "engine/App.h"
#include "engine/DurableFile.h"
#include "engine/FolderLock.h"
#include "engine/Prefs.h"
#include "engine/Visuals.h"
#include "engine/WallClock.h"
#include "game/core/GameManager.h"
#include "game/core/InGameScene.h"
#include "game/core/SaveFile.h"
#include "game/devtools/DeveloperPanel.h"
#include "game/devtools/Scenarios.h"
#include "game/localisation/TextManager.h"
#include "game/title/LoadingSceneManager.h"
#include "game/title/TitleScene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

constexpr int kExitBadInput = 2;
constexpr int kExitNoWindow = 1;
// Another copy of the game owns the data folder.
constexpr int kExitAlreadyRunning = 3;
// The last save before the end did not reach the disk (the log says why).
constexpr int kExitSaveFailed = 4;

// The exit code once the game has ended: a failed last save turns a clean end into an error.
int WithLastSave(int rc, bool lastSaveOk) {
    if (rc != 0 || lastSaveOk) return rc;
    std::fprintf(stderr, "purrimeter: the game could not be saved as it ended (the log says why)\n");
    return kExitSaveFailed;
}

// The per-app data folder the window backend also uses on this system: $XDG_DATA_HOME (or
// ~/.local/share) / Purrimeter / Purrimeter.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "Purrimeter" / "Purrimeter";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "Purrimeter" / "Purrimeter";
    return std::filesystem::current_path() / "Purrimeter";
}

std::filesystem::path ExeDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path();
    return std::filesystem::absolute(argv0, ec).parent_path();
}

// The Language value of a name (English ... Spanish: the languages with texts), or -2.
int LanguageByName(const std::string& name) {
    for (int i = 0; i <= static_cast<int>(Language::Spanish); ++i)
        if (name == TextManager::LanguageName(i)) return i;
    return -2;
}

std::string LanguageNames() {
    std::string names;
    for (int i = 0; i <= static_cast<int>(Language::Spanish); ++i) {
        if (!names.empty()) names += ", ";
        names += TextManager::LanguageName(i);
    }
    return names;
}

// Start-up measurement (--report-startup): the time from main's start to the first frame shown and
// to the first shown frame in which the title takes its start touch (the game built behind it),
// and the peak resident memory then. Returns true once it has printed.
class StartupReport {
  public:
    explicit StartupReport(std::chrono::steady_clock::time_point start) : start_(start) {}
    bool AfterFrame(eng::App& app, const sdl::SdlPlatform& platform) {
        ++frames_;
        if (!readyFrame_ && TitleReady(app)) readyFrame_ = frames_;
        // The frame drawn in the n-th App::Frame is shown at the start of the next one.
        if (firstMs_ < 0 && platform.PresentedFrames() >= 1) firstMs_ = MsTo(platform.LastPresentAt());
        if (!readyFrame_ || platform.PresentedFrames() < readyFrame_) return false;
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        std::printf("startup: first frame %.1f ms, title ready %.1f ms (frame %llu), peak RSS %.1f MiB\n", firstMs_,
                    MsTo(platform.LastPresentAt()), static_cast<unsigned long long>(readyFrame_),
                    static_cast<double>(use.ru_maxrss) / 1024.0);
        std::fflush(stdout);
        return true;
    }

  private:
    double MsTo(std::chrono::steady_clock::time_point t) const {
        return std::chrono::duration<double, std::milli>(t - start_).count();
    }
    static bool TitleReady(eng::App& app) {
        eng::Scene* scene = app.CurrentScene();
        auto* title = scene ? dynamic_cast<LoadingSceneManager*>(scene->FindObject("LoadingSceneManager")) : nullptr;
        return title && title->TouchToStartText && title->TouchToStartText->owner->activeSelf();
    }
    std::chrono::steady_clock::time_point start_;
    std::uint64_t frames_ = 0, readyFrame_ = 0;
    double firstMs_ = -1;
};

// Runs frames until `seconds` of game time have passed (or forever without a limit), then quits
// through the app's quit path, which saves. With a screenshot file the last frame is written first.
// `done`, when given, is asked after each frame whether the run has done its work.
int RunScene(eng::App& app, eng::Platform& platform, const CommandLine& cl,
             const std::function<bool(eng::App&)>& done = {}) {
    // A player starts on the title; a developer scenario or a run without a window starts in the game,
    // except the scenario "title", which is the title itself.
    const bool title = cl.scenario ? *cl.scenario == "title" : !cl.headless;
    app.LoadScene(title ? kTitleSceneName : kInGameSceneName);
    auto& clock = app.ctx().clock;
    bool shotDone = false;
    bool scenarioDone = !cl.scenario || title;
    while (!app.QuitRequested()) {
        app.Frame();
        // A developer scenario is set once the scene has run its first frame.
        if (!scenarioDone && GameManager::Instance) {
            scenarioDone = true;
            devtools::ApplyScenario(*GameManager::Instance, *cl.scenario);
        }
        if (done && done(app) && !app.QuitRequested()) {
            app.RequestQuit();
            app.Frame();
        }
        if (cl.seconds && clock.time >= *cl.seconds && !app.QuitRequested()) {
            if (cl.screenshot && !shotDone) {
                shotDone = true;
                if (!platform.SaveScreenshot(*cl.screenshot)) {
                    std::fprintf(stderr, "purrimeter: could not write the screenshot %s\n",
                                 cl.screenshot->c_str());
                    app.RequestQuit();
                    app.Frame();
                    return 1;
                }
            }
            app.RequestQuit();
            app.Frame();  // delivers the quit to the scene, which saves
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainStart = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = ParseCommandLine(args, error);
    if (!parsed) {
        std::fprintf(stderr, "purrimeter: %s\n", error.c_str());
        return kExitBadInput;
    }
    CommandLine cl = *parsed;
    if (cl.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    int language = -2;
    if (cl.lang) {
        language = LanguageByName(*cl.lang);
        if (language < -1) {
            std::fprintf(stderr, "purrimeter: bad value for --lang: '%s' (one of %s)\n", cl.lang->c_str(),
                         LanguageNames().c_str());
            return kExitBadInput;
        }
    }
    std::filesystem::path dataDir = cl.dataDir ? std::filesystem::path(*cl.dataDir) : DefaultDataDir();

    if (cl.dumpSave) {
        std::string why;
        auto text = DumpSave(dataDir / SaveFile::kFileName, why);
        if (!text) {
            std::fprintf(stderr, "purrimeter: cannot decode the save: %s\n", why.c_str());
            return kExitBadInput;
        }
        std::cout << *text << "\n";
        return 0;
    }

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir)) {
        if (cl.dataDir)
            std::fprintf(stderr, "purrimeter: bad value for --data-dir: cannot use '%s' as a folder\n",
                         dataDir.string().c_str());
        else
            std::fprintf(stderr, "purrimeter: cannot use the data folder '%s'\n", dataDir.string().c_str());
        return kExitBadInput;
    }

    // One copy of the game per data folder: two writing one save would lose progress. The OS lock goes
    // with the process however it ends.
    eng::FolderLock folderLock;
    std::string lockWhy;
    switch (folderLock.Acquire(dataDir, &lockWhy)) {
        case eng::FolderLock::Result::Locked:
            // Writers killed mid-save leave temporaries; the folder is ours now, so they can go.
            eng::RemoveLeftoverTemporaries(dataDir / SaveFile::kFileName);
            eng::RemoveLeftoverTemporaries(dataDir / eng::kPrefsFileName);
            break;
        case eng::FolderLock::Result::HeldElsewhere:
            std::fprintf(stderr, "purrimeter: the game is already running with the data folder %s\n",
                         dataDir.string().c_str());
            return kExitAlreadyRunning;
        case eng::FolderLock::Result::Failed:
            // A file system without locks: play on, as before the lock existed.
            std::fprintf(stderr, "purrimeter: playing without the single-copy check (%s)\n", lockWhy.c_str());
            break;
    }

    GameServices services;
    // The game asks the platform for its data folder; both backends are given the one locked above.
    if (cl.dataDir) services.dataDir = dataDir;
    services.startLanguage = language;
    bool lastSaveOk = true;
    services.lifecycleSaved = [&lastSaveOk](bool saved) { lastSaveOk = saved; };
#ifdef PURR_DEVELOPER_TOOLS
    services.developerTools = [](eng::Scene& scene) { devtools::BuildDeveloperTools(scene); };
#endif
    if (cl.awayMinutes) services.devLogOutMinutesBack = *cl.awayMinutes;
    auto roots = DefaultAssetRoots(ExeDir(argv[0]));
    uint32_t seed = cl.seed.value_or(static_cast<uint32_t>(eng::SystemWallClock().Now().ToSeconds()));
    eng::SystemWallClock wallClock;

    if (cl.headless) {
        eng::HeadlessPlatform platform(dataDir);
        platform.SetKeepRecords(false);  // a long headless run keeps no list of its sounds and log lines
        eng::App app(platform, wallClock, roots, seed);
        RegisterInGameScene(app, services);
        RegisterTitleScene(app, language);
        const int rc = RunScene(app, platform, cl);  // the headless backend always steps 1/60 s
        return WithLastSave(rc, lastSaveOk);
    }

    sdl::SdlOptions options;
    options.assetRoots = roots;
    options.dataDir = dataDir;  // the locked folder (by default the per-app folder SDL would pick too)
    // The game is laid out for landscape screens from 4:3 to 21:9 (and wider); a narrower window
    // shows it letterboxed.
    options.minAspect = 4.0f / 3.0f;
    if (cl.windowWidth) {
        options.width = *cl.windowWidth;
        options.height = *cl.windowHeight;
    }
    std::string sdlError;
    auto platform = sdl::CreateSdlPlatform(options, &sdlError);
    if (!platform) {
        std::fprintf(stderr, "purrimeter: %s\n", sdlError.c_str());
        return kExitNoWindow;
    }
    int rc = 0;
    {
        // A fixed-step run moves its wall clock with its frames, so that it repeats frame for frame.
        SteppedWallClock steppedClock(wallClock.Now());
        FixedStepPlatform fixedStep(*platform, &steppedClock);
        eng::Platform& runOn = cl.fixedStep ? static_cast<eng::Platform&>(fixedStep) : *platform;
        eng::WallClock& clock = cl.fixedStep ? static_cast<eng::WallClock&>(steppedClock) : wallClock;
        eng::App app(runOn, clock, roots, seed);
        // Behind the title a window builds as much of the game per frame as fits in half a frame; a
        // fixed-step run keeps one build step per frame, so that it repeats frame for frame.
        if (!cl.fixedStep) app.SetBackgroundLoadBudget(kTitleBuildBudget);
        RegisterInGameScene(app, services);
        RegisterTitleScene(app, language);
        StartupReport report(mainStart);
        std::function<bool(eng::App&)> done;
        if (cl.reportStartup) done = [&](eng::App& a) { return report.AfterFrame(a, *platform); };
        rc = RunScene(app, runOn, cl, done);
    }
    rc = WithLastSave(rc, lastSaveOk);
    if (cl.frameStats) {
        auto t = platform->GetFrameTimes();
        std::printf("frames %zu  p50 %.2f ms  p99 %.2f ms\n", t.frames, t.p50 * 1000, t.p99 * 1000);
        std::printf("label images rasterised %llu, held %zu; draw calls of the last frame %d\n",
                    static_cast<unsigned long long>(platform->TextRasterCount()), platform->TextImageCount(),
                    platform->LastDrawCalls());
    }
    return rc;
}

// The test harness over the headless backend.
#include "harness/Harness.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/core/InGameScene.h"
#include "game/board/Board.h"
#include "game/core/SaveFile.h"
#include "game/stages/StageFlow.h"
#include "game/title/TitleScene.h"
#include "game/tutorial/Tutorial.h"

namespace purr {

namespace {
// Runs the real game for a test on the headless platform: makes a temporary data folder, builds
// platform, app and scenes on it, and turns taps, drags and waits into input events and frames.
// Launch, Quit and Relaunch work on that one folder, so files a run leaves there are found by the
// next. The input helpers feed the platform and then run frames on the app, so they need a
// launched app. The folder goes with the harness, after the app has quit.
std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "purr-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place with the name it picked, so it needs a writable,
    // null-terminated copy of the pattern.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary data folder");
    return std::filesystem::path(buf.data());
}
}  // namespace

Harness::Harness(HarnessOptions options) : options_(std::move(options)), wallClock_(options_.start) {
    dataDir_ = MakeTempDir();
    // Unless the caller named a folder, the game services use the harness's own, where SavePath
    // looks.
    if (options_.services.dataDir.empty()) options_.services.dataDir = dataDir_;
    if (options_.quiet) eng::Log::SetStderr(false);
    if (options_.prepare) options_.prepare(dataDir_);
    if (options_.launch) Launch();
}

Harness::~Harness() {
    if (app_) Quit();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dataDir_, ec);
    if (options_.quiet) eng::Log::SetStderr(true);
}

void Harness::Launch() {
    // Replacing platform_ destroys the one the previous app was built on, so a running app must be
    // quit first, as Relaunch does.
    platform_ = std::make_unique<eng::HeadlessPlatform>(dataDir_);
    platform_->SetScreenSize(options_.screenWidth, options_.screenHeight);
    platform_->SetLocales(options_.locales);
    platform_->SetSafeArea(options_.safeArea);
    platform_->SetKeepRecords(options_.keepRecords);
    auto roots = options_.contentRootsFirst;
    for (auto& r : DefaultAssetRoots()) roots.push_back(r);
    app_ = std::make_unique<eng::App>(*platform_, wallClock_, roots, options_.seed);
    if (!options_.crossPromotion) {
        // A result of -1 means the key is not stored yet, so counters written by prepare or an
        // earlier launch are kept.
        for (const char* key : {"FirstQuince", "FirstMossharbor"})
            if (app_->ctx().prefs.GetInt(key, -1) == -1) app_->ctx().prefs.SetInt(key, 99999);
    }
    RegisterInGameScene(*app_, options_.services);
    RegisterTitleScene(*app_);
    app_->LoadScene(options_.startOnTitle ? kTitleSceneName : kInGameSceneName);
}

void Harness::Quit() {
    if (!app_) return;
    // An app that already asked to quit gets no second request; otherwise one more frame lets it
    // act on the request before it is destroyed.
    if (!app_->QuitRequested()) {
        app_->RequestQuit();
        app_->Frame();
    }
    app_.reset();
    // The platform (with its records) stays until the next launch, for checks after quitting.
}

void Harness::Relaunch() {
    Quit();
    Launch();
}

eng::Scene& Harness::scene() {
    if (!app_ || !app_->CurrentScene()) throw std::logic_error("the scene is not running");
    return *app_->CurrentScene();
}

GameManager& Harness::gm() {
    if (!GameManager::Instance) throw std::logic_error("no game manager");
    return *GameManager::Instance;
}

std::filesystem::path Harness::SavePath() const {
    // The game writes its saves in the background: the file is read only once they are all on disk.
    if (GameManager::Instance) GameManager::Instance->WaitForSave();
    return dataDir_ / SaveFile::kFileName;
}

void Harness::RunFrames(int count) {
    app_->RunFrames(count);
}

void Harness::RunSeconds(double seconds) {
    // The nanosecond taken off absorbs rounding in the summed frame steps: for a target of 1 s, a
    // clock at 0.9999999999 has arrived and needs no extra frame.
    double until = app_->ctx().clock.time + seconds - 1e-9;
    app_->RunWhile([&] { return app_->ctx().clock.time < until; });
}

void Harness::RunRealSeconds(double seconds) {
    double until = app_->ctx().clock.realtime + seconds - 1e-9;
    app_->RunWhile([&] { return app_->ctx().clock.realtime < until; });
}

eng::Vec2 Harness::ScreenPointOf(const eng::Object* object) {
    auto& cam = scene().camera();
    eng::Vec3 p = object->GetPosition();
    return object->IsUI() ? cam.CanvasToScreen(p.xy()) : cam.WorldToScreen(p);
}

void Harness::TapScreen(eng::Vec2 screen) {
    platform_->Press(0, screen);
    RunFrames(1);
    platform_->Release(0, screen);
    RunFrames(1);
}

void Harness::Tap(const eng::Object* object) {
    TapScreen(ScreenPointOf(object));
}

void Harness::Tap(const eng::Button* button) {
    Tap(button->owner);
}

void Harness::DragScreen(eng::Vec2 from, eng::Vec2 to, int steps) {
    platform_->Press(0, from);
    RunFrames(1);
    // With 6 steps the moves land at 1/6, 2/6 up to 6/6 of the way, so the pointer is already at
    // the target before the release; the whole drag takes steps + 2 frames.
    for (int i = 1; i <= steps; ++i) {
        platform_->Move(0, eng::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        RunFrames(1);
    }
    platform_->Release(0, to);
    RunFrames(1);
}

void Harness::DragWorld(eng::Vec3 from, eng::Vec3 to, int steps) {
    auto& cam = scene().camera();
    DragScreen(cam.WorldToScreen(from), cam.WorldToScreen(to), steps);
}

void Harness::Back() {
    platform_->BackKey();
    RunFrames(1);
}

std::vector<std::string> Harness::ErrorLines() {
    std::vector<std::string> out;
    for (auto& l : platform_->LogLines())
        if (l.level == eng::LogLevel::Error) out.push_back(l.text);
    return out;
}

void Harness::FinishLessons() {
    GameManager& g = gm();
    g.tutorial().StopFinger();
    g.stages().isTutorial = false;
    g.board().isTutorialMake = false;
    // Progress is only raised to 3, so a loaded save that is further on keeps its value.
    if (g.myInfo.tutorial < 3) g.myInfo.tutorial = 3;
    for (int& shown : g.myInfo.firstTutorial) shown = 1;
    if (g.board().makeBtnMask) g.board().makeBtnMask->SetActive(false);
    g.tutorial().SetSummonInput(true);
}

}  // namespace purr

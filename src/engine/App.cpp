// The app loop: events, clock, scene frame, rendering and scene switches.
#include "engine/App.h"

#include <chrono>

#include "engine/Log.h"

namespace eng {

App::App(Platform& platform, WallClock& wallClock, std::vector<std::filesystem::path> resourceRoots, uint32_t seed)
    : platform_(platform) {
  ctx_.platform = &platform;
  ctx_.audio = &platform.Audio();
  ctx_.wallClock = &wallClock;
  ctx_.app = this;
  ctx_.resources.SetRoots(std::move(resourceRoots));
  ctx_.random.Seed(seed);
  ctx_.prefs.Open(platform.DataDir() / kPrefsFileName);
}

App::~App() {
  // Scenes hold a pointer to ctx_, so both go while it is still alive. Shutdown is not called
  // here, unlike in SwitchTo.
  asyncScene_.reset();
  scene_.reset();
}

void App::RegisterScene(const std::string& name, SceneBuilder build) {
  builders_[name] = {SceneStep{name, std::move(build)}};
}

void App::RegisterSceneSteps(const std::string& name, std::vector<SceneStep> steps) {
  builders_[name] = std::move(steps);
}

std::unique_ptr<Scene> App::NewScene(const std::string& name) {
  auto s = std::make_unique<Scene>(&ctx_, name);
  s->SetScreenSize(platform_.ScreenWidth(), platform_.ScreenHeight());
  s->camera().safeArea = platform_.GetSafeArea();
  return s;
}

std::unique_ptr<Scene> App::Build(const std::string& name) {
  auto s = NewScene(name);
  // Runs every step in one go and leaves the background load's state alone.
  for (auto& step : builders_[name]) step.build(*s);
  return s;
}

bool App::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("No scene named " + name);
    return false;
  }
  // With no scene running, the new one is current on return. Otherwise only the name is kept,
  // since the caller may be code of the scene that would be destroyed; a second call before the
  // switch replaces the first name.
  if (!scene_) SwitchTo(Build(name));
  else pendingLoad_ = name;
  return true;
}

std::shared_ptr<SceneLoad> App::LoadSceneAsync(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("No scene named " + name);
    return nullptr;
  }
  // A new request drops a half-built scene and starts again at step 0. The handle of the earlier
  // request is no longer updated, so its isDone stays false.
  asyncScene_.reset();
  asyncStep_ = 0;
  asyncLoad_ = std::make_shared<SceneLoad>();
  asyncLoad_->sceneName = name;
  return asyncLoad_;
}

void App::SwitchTo(std::unique_ptr<Scene> next) {
  // The next scene is already built by now, so old and new exist together until this point.
  if (scene_) scene_->Shutdown();
  scene_.reset();
  // A finger held across the switch must not arrive in the new scene as a half touch.
  ctx_.input.Clear();
  scene_ = std::move(next);
}

void App::Frame() {
  AppEvents ev;
  platform_.PollEvents(ctx_.input, ev);
  ctx_.clock.AddFrame(platform_.FrameDelta());
  if (ev.quitRequested) quit_ = true;

  // Pause and focus changes reach the scene in the frame's first step, after its clock and input have
  // begun, or at once in a frame that runs no step (a short frame at a high frame rate).
  bool changesSent = false;
  auto sendChanges = [&] {
    changesSent = true;
    if (!scene_) return;
    for (auto change : ev.changes) {
      switch (change) {
        case AppEvents::Kind::Pause: scene_->SendApplicationPause(true); break;
        case AppEvents::Kind::Resume: scene_->SendApplicationPause(false); break;
        case AppEvents::Kind::FocusLost: scene_->SendApplicationFocus(false); break;
        case AppEvents::Kind::FocusGained: scene_->SendApplicationFocus(true); break;
      }
      if (change == AppEvents::Kind::Pause || change == AppEvents::Kind::FocusLost) ctx_.prefs.Save();
    }
  };
  if (scene_) {
    scene_->SetScreenSize(platform_.ScreenWidth(), platform_.ScreenHeight());
    scene_->camera().safeArea = platform_.GetSafeArea();
  }
  // The steps this frame owes. A scene switch (or a background load allowed to take over) or a quit
  // asked for in a step ends the frame's steps:
  // the time still owed carries over to the next frame, so the run of steps is the same either way.
  while (ctx_.clock.BeginStep()) {
    ctx_.input.BeginFrame();
    if (!changesSent) sendChanges();
    if (scene_) scene_->Frame();
    if (!pendingLoad_.empty() || quit_ || (asyncLoad_ && asyncLoad_->allowSceneActivation)) break;
    if (stepObserver_ && !stepObserver_()) break;
  }
  if (!changesSent) sendChanges();
  if (scene_) platform_.Render(*scene_);

  if (asyncLoad_) {
    auto& steps = builders_[asyncLoad_->sceneName];
    if (!asyncScene_) asyncScene_ = NewScene(asyncLoad_->sceneName);
    if (asyncStep_ < steps.size()) {
      const auto begin = std::chrono::steady_clock::now();
      do {
        steps[asyncStep_].build(*asyncScene_);
        asyncLoad_->step = steps[asyncStep_].name;
        ++asyncStep_;
      } while (asyncStep_ < steps.size() && asyncBudget_ > 0 &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() < asyncBudget_);
      // Exactly 0.9 once every step has run, which is what a waiting caller compares against.
      asyncLoad_->progress =
          asyncStep_ == steps.size() ? 0.9f : 0.9f * static_cast<float>(asyncStep_) / static_cast<float>(steps.size());
    } else if (asyncLoad_->allowSceneActivation) {
      SwitchTo(std::move(asyncScene_));
      asyncLoad_->progress = 1;
      asyncLoad_->isDone = true;
      asyncLoad_.reset();
    }
  }
  if (!pendingLoad_.empty()) {
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    SwitchTo(Build(name));
  }
  if (quit_ && !quitSent_) {
    quitSent_ = true;
    if (scene_) scene_->SendApplicationQuit();
    ctx_.prefs.Save();
  }
}

void App::RunFrames(int count) {
  for (int i = 0; i < count && !quit_; ++i) Frame();
}

void App::RunWhile(const std::function<bool()>& keepGoing) {
  while (!quit_ && keepGoing()) Frame();
}

void App::Run() {
  while (!quit_) Frame();
}

}  // namespace eng

// The app loop: owns the shared services and the current scene, and runs frames on a platform.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/WallClock.h"

namespace eng {

// A scene being prepared in the background. Its build steps run one per frame from the frame after
// the request (progress grows to 0.9 with the steps done); it then waits at 0.9 until
// allowSceneActivation is set, replaces the current scene at the end of the frame in which it is
// allowed, and then isDone is true and progress 1.
struct SceneLoad {
  std::string sceneName;
  float progress = 0;
  std::string step;  // the build step run last ("" before the first)
  bool allowSceneActivation = false;
  bool isDone = false;
};

class App {
 public:
  using SceneBuilder = std::function<void(Scene&)>;
  // One named step of a scene's build; the steps run in their list order.
  struct SceneStep {
    std::string name;
    SceneBuilder build;
  };

  // Binds the preference store to DataDir()/prefs.json and loads it; seeds the random generator.
  App(Platform& platform, WallClock& wallClock, std::vector<std::filesystem::path> resourceRoots,
      uint32_t seed = 5489u);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Context& ctx() { return ctx_; }
  Platform& platform() { return platform_; }
  // The current scene (nullptr before the first LoadScene takes effect).
  Scene* CurrentScene() { return scene_.get(); }

  void RegisterScene(const std::string& name, SceneBuilder build);
  // A scene built in steps: a direct load runs them all at once, a background load one per frame.
  void RegisterSceneSteps(const std::string& name, std::vector<SceneStep> steps);
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
  // Replaces the current scene: at once when no scene runs, else at the end of this frame. False
  // when no scene of that name is registered.
  bool LoadScene(const std::string& name);
  // Prepares a scene in the background (see SceneLoad); nullptr when the name is unknown.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  // How long a frame may spend on a background load's steps: 0 (the default) runs one step per frame,
  // so a run repeats frame for frame; a window sets a few milliseconds, and each frame then runs
  // further steps while the ones it ran took less than that.
  void SetBackgroundLoadBudget(double seconds) { asyncBudget_ = seconds > 0 ? seconds : 0; }

  // One frame: poll events, hand the frame's time to the clock, run the steps of the rules it owes
  // (each begins the input frame and runs the scene's Frame(); pause and focus go out in the first),
  // render, then switch scenes if one is due. Pause, focus loss and quit also save the preferences.
  void Frame();
  // Called after every step of the rules (tools that act between steps, like the autoplay player, so
  // they act at the same steps however many a frame runs); returning false ends the frame's steps,
  // and the time still owed runs in the next frame. An empty function removes it.
  void SetStepObserver(std::function<bool()> observer) { stepObserver_ = std::move(observer); }
  void RunFrames(int count);
  // Runs frames while `keepGoing()` is true and no quit was requested.
  void RunWhile(const std::function<bool()>& keepGoing);
  // Runs until a quit request.
  void Run();
  bool QuitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

 private:
  void SwitchTo(std::unique_ptr<Scene> next);
  std::unique_ptr<Scene> Build(const std::string& name);
  std::unique_ptr<Scene> NewScene(const std::string& name);

  Platform& platform_;
  Context ctx_;
  std::map<std::string, std::vector<SceneStep>> builders_;
  std::unique_ptr<Scene> scene_;
  std::string pendingLoad_;
  std::shared_ptr<SceneLoad> asyncLoad_;
  std::unique_ptr<Scene> asyncScene_;
  std::size_t asyncStep_ = 0;  // the next build step of the background load
  double asyncBudget_ = 0;     // seconds of steps per frame (see SetBackgroundLoadBudget)
  bool quit_ = false;
  bool quitSent_ = false;
  std::function<bool()> stepObserver_;
};

}  // namespace eng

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

// A scene being prepared in the background. It is built in the frame after the request and then
// waits at progress 0.9 until allowSceneActivation is set; it replaces the current scene at the end
// of the frame in which it is allowed, and then isDone is true and progress 1.
struct SceneLoad {
  std::string sceneName;
  float progress = 0;
  bool allowSceneActivation = false;
  bool isDone = false;
};

class App {
 public:
  using SceneBuilder = std::function<void(Scene&)>;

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
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
  // Replaces the current scene: at once when no scene runs, else at the end of this frame. False
  // when no scene of that name is registered.
  bool LoadScene(const std::string& name);
  // Prepares a scene in the background (see SceneLoad); nullptr when the name is unknown.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);

  // One frame: poll events, advance the clock, deliver pause/focus/quit, run the scene's frame,
  // render, then switch scenes if one is due. Pause, focus loss and quit also save the preferences.
  void Frame();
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

  Platform& platform_;
  Context ctx_;
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> scene_;
  std::string pendingLoad_;
  std::shared_ptr<SceneLoad> asyncLoad_;
  std::unique_ptr<Scene> asyncScene_;
  bool quit_ = false;
  bool quitSent_ = false;
};

}  // namespace eng

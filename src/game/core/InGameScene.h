// The InGame scene: assembles the game manager, the audio, text and pool managers, the main screen
// and the panels, in the order the start-up needs.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/App.h"
#include "game/core/GameManager.h"

namespace eng {
class App;
class Scene;
}  // namespace eng

inline constexpr const char* kInGameSceneName = "InGame";

// The steps that build the scene, in the order the start-up needs: the managers (text, audio, pools),
// the game manager (its creation step), the main screen and common panels, the shop and box screens,
// the adverts. A background load behind the title runs one step per frame.
std::vector<eng::App::SceneStep> InGameSceneSteps(const GameServices& services);
// Builds the scene's objects (every step at once); the game manager's creation step runs inside, its scene-start step with
// the scene's first frame.
void BuildInGameScene(eng::Scene& scene, const GameServices& services);
// Registers the scene on the app under "InGame", by its steps.
void RegisterInGameScene(eng::App& app, const GameServices& services);

// The content roots, tried in order: the build's generated assets, the source assets, and an
// "assets" folder beside the program (when `exeDir` is given and holds one).
std::vector<std::filesystem::path> DefaultAssetRoots(const std::filesystem::path& exeDir = {});

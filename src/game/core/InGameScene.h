// The InGame scene: assembles the game manager, the audio, text and pool managers, the main screen
// and the panels, in the order the start-up needs.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/App.h"
#include "game/core/GameServices.h"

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

// The content roots, tried in order. The program's own content comes first: an "assets" folder
// beside it, then the installed share folder relative to it (`<exeDir>/../share/purrimeter/assets`).
// When one of those holds the whole content (its scene settings), it is all the game reads, so an
// installed or moved game never mixes in files of the tree it was built in. Otherwise (a developer
// build folder, whose "assets" holds only the generated art, fonts and sounds) the build's generated
// assets and the checkout's source assets follow. Without `exeDir` (tests) only those two.
std::vector<std::filesystem::path> DefaultAssetRoots(const std::filesystem::path& exeDir = {});
// The same search with the build-time folders given, so that it can be tried on any tree.
std::vector<std::filesystem::path> AssetRootsFor(const std::filesystem::path& exeDir,
                                                 const std::vector<std::filesystem::path>& buildTimeRoots);

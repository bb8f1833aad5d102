// Developer scenarios: set the running game to a prepared moment (a fresh game, a busy fight, a boss
// stage, the quit panel, the chapter screen) for screenshots and frame timing. Developer tools only:
// they edit the player record and the running game directly and take no part in play.
#pragma once

#include <string>
#include <vector>

class GameManager;

namespace devtools {

// The scenario names, in the order the usage text lists them.
const std::vector<std::string>& ScenarioNames();
bool IsScenario(const std::string& name);

// Puts the running game into scenario `name`. Call it once the scene has run its first frame (the
// scene-start step has run and the stage loop is about to begin). Uses the game's own operations
// where a player has one (placing cats, the back key, the chapter button). False, with nothing
// changed, for an unknown name.
bool ApplyScenario(GameManager& gm, const std::string& name);

// A prepared moment past the lessons: no finger, no lesson holding the stage, the summon button
// taking taps and no explanation panel in the way.
void SkipLessons(GameManager& gm);

}  // namespace devtools

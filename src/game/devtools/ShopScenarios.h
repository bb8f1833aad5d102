// Developer scenarios of the shop, the background view and the rebirth.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class GameManager;

namespace devtools {

// Name and set-up of each shop, background and rebirth scenario.
const std::vector<std::pair<std::string, std::function<void(GameManager&)>>>& ShopScenarios();

}  // namespace devtools

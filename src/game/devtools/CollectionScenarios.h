// Developer scenarios of the box screen, the collection and its panels.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class GameManager;

namespace devtools {

// Name and set-up of each box and collection scenario.
const std::vector<std::pair<std::string, std::function<void(GameManager&)>>>& CollectionScenarios();

}  // namespace devtools

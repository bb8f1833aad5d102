// The developer tools' panel, reached from the settings' developer button in developer builds: the
// review request, a recommendation of a sibling game, stars, and a jump to the next stage. Takes no
// part in play.
#pragma once

#include "game/ui/Panel.h"

namespace eng {
class Scene;
}
class GameManager;

namespace devtools {

class DeveloperPanel : public Panel {
  public:
    static DeveloperPanel* Make(eng::Scene& scene, GameManager& gm);
};

// Makes the developer tools' object and panel and hands them to the settings panel (its developer
// button shows only while that object is active). The program calls it in developer builds.
void BuildDeveloperTools(eng::Scene& scene);

}  // namespace devtools

// The scene object that owns a scene's text table for as long as the scene lives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "game/localisation/TextManager.h"

namespace eng {
class Scene;
}

class TextManagerObject : public eng::Object {
  public:
    std::unique_ptr<TextManager> manager;

    // A text table on `scene`, created (it becomes TextManager::Instance) with the device's languages;
    // `late` where some families' glyphs come after the start.
    static TextManagerObject* Make(eng::Scene& scene, const std::vector<std::string>& deviceLocales,
                                   LateGlyphs late = {});
    void OnDestroy() override { manager.reset(); }
};

// The quit confirmation: title, yes and no; yes quits through the normal quit path (which saves).
#pragma once

#include <functional>

#include "game/ui/Panel.h"

namespace eng {
class Label;
class Scene;
}  // namespace eng

class GameClosePanel : public Panel {
  public:
    eng::Label* titleText = nullptr;
    eng::Label* yesText = nullptr;
    eng::Label* noText = nullptr;
    eng::Button* yesBtn = nullptr;
    eng::Button* noBtn = nullptr;

    std::function<void()> quit;  // the app's quit path, which saves

    // Builds the hidden, armed panel under `parent`; yes runs `quit`.
    static GameClosePanel* Make(eng::Scene& scene, eng::Object* parent, std::function<void()> quit);
    // The yes button: quits the app.
    void GameClose();
    void OnEnable() override;
};

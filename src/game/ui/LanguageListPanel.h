// The language list: its own panel over the settings, one entry per language, the current one lit.
#pragma once

#include <functional>
#include <vector>

#include "game/ui/Panel.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
}  // namespace eng

// One entry of the list.
class LanguageButton {
  public:
    int TargetLanguage = 0;  // a Language value
    std::function<void(int)> OnChoose;  // told the chosen Language value (the panel that opened the list)
    eng::Button* Button = nullptr;
    eng::Image* Image = nullptr;
    eng::Label* Label = nullptr;

    // The chosen language's entry (the one shown, or the one on its way) shows the active picture and
    // text colour, the others the inactive.
    void UpdateButton();
    void OnClick();
};

class LanguageListPanel : public Panel {
  public:
    eng::Label* titleText = nullptr;  // "other" row 40
    eng::Button* LanguagePanelCloseButton = nullptr;
    std::vector<LanguageButton> LanguageButtons;

    // The hidden, armed list under `parent`, with an entry for each of the ten languages; a click on
    // one tells `onChoose` its Language value.
    static LanguageListPanel* Make(eng::Scene& scene, eng::Object* parent, std::function<void(int)> onChoose);

    void OnEnable() override;
};

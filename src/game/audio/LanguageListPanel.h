// The language list: its own panel over the settings, one entry per language, the current one lit.
#pragma once

#include <vector>

#include "game/ui/Panel.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
}  // namespace eng

class SettingPanel;

// One entry of the list.
class LanguageButton {
  public:
    int TargetLanguage = 0;  // a Language value
    SettingPanel* SettingsPanel = nullptr;
    eng::Button* Button = nullptr;
    eng::Image* Image = nullptr;
    eng::Label* Label = nullptr;

    // The current language's entry shows the active picture and text colour, the others the inactive.
    void UpdateButton();
    void OnClick();
};

class LanguageListPanel : public Panel {
  public:
    eng::Label* titleText = nullptr;  // "other" row 40
    eng::Button* LanguagePanelCloseButton = nullptr;
    std::vector<LanguageButton> LanguageButtons;

    // The hidden, armed list under `parent`, with an entry for each of the ten languages.
    static LanguageListPanel* Make(eng::Scene& scene, eng::Object* parent, SettingPanel* settings);

    void OnEnable() override;
};

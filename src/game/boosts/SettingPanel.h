// The settings panel: music and effect volume sliders, the auto-merge and fast-play switches, the
// rebirth count and the language list. Closing it saves the record.
#pragma once

#include <functional>
#include <vector>

#include "game/ui/Panel.h"
#include "game/ui/UiKit.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
class Slider;
}  // namespace eng

class LanguageListPanel;

class SettingPanel : public Panel {
  public:
    // Switch pictures.
    static constexpr const char* onSprite = "ui/switch_on";
    static constexpr const char* offSprite = "ui/switch_off";

    eng::Image* automergeOnOffBtn = nullptr;
    eng::Image* fastOnOffBtn = nullptr;
    eng::Slider* bgmSlider = nullptr;
    eng::Slider* sfxSlider = nullptr;
    ui::SliderParts bgmParts;  // the sliders' track, fill and knob
    ui::SliderParts sfxParts;
    eng::Label* titleText = nullptr;
    eng::Object* automergeKnob = nullptr;
    eng::Object* fastKnob = nullptr;
    eng::Label* rebirthCntText = nullptr;
    // "Loading the language…" while the chosen language's glyphs are on their way.
    eng::Label* languageLoadingText = nullptr;
    eng::Label* mergeText = nullptr;
    eng::Label* bgmText = nullptr;
    eng::Label* sfxText = nullptr;
    eng::Label* fastText = nullptr;
    // The language choice: the button showing the current language, and the list it opens (its own
    // panel over this one).
    eng::Button* LanguageSelectButton = nullptr;
    eng::Label* LanguageSelectButtonLabel = nullptr;
    LanguageListPanel* LanguagePanel = nullptr;
    // The developer tools' object (made only in developer builds) and the button that opens their
    // panel (OpenDebugger, set by the tools), shown only while that object is active.
    eng::Object* DebuggerObject = nullptr;
    eng::Object* DebuggerButton = nullptr;
    std::function<void()> OpenDebugger;

    // Builds the hidden, armed panel under `parent`.
    static SettingPanel* Make(eng::Scene& scene, eng::Object* parent);

    void MergeOnOffBtnClick();
    void FastOnOffBtnClick();
    void BGMVolumeChange();
    void SFXVolumeChange();
    // The fast switch shows off (its boost ran out while the panel is open).
    void SetBoostButtonFalse();
    void SetText();
    void OnClickLanguageSelectButton();
    void CloseLanguagePanel();
    void OnClickLanguageButton(int language);
    void UpdateLanguageButtonLabel();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    static constexpr float kRebirthRowY = -252;  // the row between the switches and the language button
    void ShowSwitch(eng::Image* sw, bool on);
    int timeOffSubscription_ = 0;  // SetBoostButtonFalse on BoostBtn::OnBoostTimeOff while shown
    int textFontSubscription_ = 0;  // SetText on TextManager::UpdateTextFont while shown
    // The languages SetText showed (the one drawn, the one chosen), to follow a change while open.
    int shownLanguage_ = -1, shownChoice_ = -1;
};

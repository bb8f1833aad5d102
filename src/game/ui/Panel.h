// Panel, the base of every pop-up window (pop-in, dimming mask, pause while open, animated close,
// the panel stack), and MaskPanel, the dimming layer behind an open panel.
#pragma once

#include "engine/Object.h"
#include "engine/Tweens.h"

namespace eng {
class Button;
class Scene;
}  // namespace eng

class MaskPanel;

class Panel : public eng::Object {
  public:
    bool isClick = false;                     // a close is under way; more close requests are ignored
    eng::Button* xBtn = nullptr;              // the panel's close button
    eng::Ease openEase = eng::Ease::OutBack;  // ease of the opening scale tween
    eng::Ease closeEase = eng::Ease::InSine;  // ease of the closing scale tween
    MaskPanel* maskPanel = nullptr;           // the mask in use while open
    bool onlyBtnClose = false;                // a tap on the mask does not close the panel

    // Makes `button` the close button: a click on it closes the panel.
    void SetCloseButton(eng::Button* button);
    // The animated close: a bounce to 1.1 in 0.1 s, then down to 0.2 in 0.3 s, then hidden. Ignored
    // while a close runs and while the panel is hidden.
    void Close();
    // Takes a free mask and puts it directly behind the panel.
    void SetMaskPanel();
    // Called once the panel's content is built and the panel hidden: from then on showing it runs the
    // opening and hiding it the closing bookkeeping. (Building shows and hides objects freely.)
    void Arm() { armed_ = true; }
    bool IsArmed() const { return armed_; }

    void Awake() override;
    void OnEnable() override;   // the opening: pop-in, mask, push on the stack
    void OnDisable() override;  // unpause, free the mask, leave the stack
    void Update() override;     // holds the game paused while open

  private:
    bool armed_ = false;
};

class MaskPanel : public eng::Object {
  public:
    Panel* openPanel = nullptr;  // the panel it dims for, or none

    // A hidden full-screen dimming mask under `parent`.
    static MaskPanel* Make(eng::Scene& scene, eng::Object* parent);
    // The mask's tap: closes its panel unless that panel closes only by its button.
    void OpenPanelClose();
};

// The rebirth panel, shown on arriving at the last stage: it announces the rebirth and its confirm
// button opens the four legend boxes, after which the run starts over.
#pragma once

#include "game/ui/Panel.h"

namespace eng {
class Label;
class Scene;
}  // namespace eng

class RebirthPanel : public Panel {
  public:
    eng::Label* titleText = nullptr;
    eng::Label* descText = nullptr;
    eng::Label* okText = nullptr;
    eng::Label* rebirthCntText = nullptr;

    // Builds the hidden panel under `parent`. It has no close button: the rebirth is not declined.
    static RebirthPanel* Make(eng::Scene& scene, eng::Object* parent);
    // Confirms: the legend boxes are opened, one after another, and then the rebirth runs.
    void OkBtnClick();

    void OnEnable() override;
};

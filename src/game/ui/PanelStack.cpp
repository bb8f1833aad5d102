// The masks behind the panels: one is made when every mask is in use.
#include "game/ui/PanelStack.h"

#include "engine/Scene.h"
#include "game/ui/Panel.h"

MaskPanel* PanelStack::GetMaskPanel() {
  for (auto* m : maskPanels)
    if (!m->activeSelf()) return m;
  // Every mask is in use: one more, so the new panel still dims what lies behind it.
  auto* extra = MaskPanel::Make(host_.GetScene(), host_.GetScene().CanvasRoot());
  maskPanels.push_back(extra);
  return extra;
}

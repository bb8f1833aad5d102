// PanelStack: the scene's masks and the stack of open panels, with the screens every subsystem reaches
// (the main screen, the settings, the quit confirmation).
#pragma once

#include <vector>

namespace eng {
class Object;
}  // namespace eng
class Panel;
class MaskPanel;
class GameClosePanel;
class SettingPanel;
class MainScreen;

class PanelStack {
 public:
  // `host`: the scene object (the game manager) in whose scene further masks are made.
  explicit PanelStack(eng::Object& host) : host_(host) {}

  std::vector<MaskPanel*> maskPanels;  // every mask of the scene, in scene order
  std::vector<Panel*> panels;          // the open panels, newest last
  GameClosePanel* gameClosePanel = nullptr;
  SettingPanel* settingPanel = nullptr;
  MainScreen* mainScreen = nullptr;
  // The first mask not shown; a new one is made when every mask is in use, so a panel always dims.
  MaskPanel* GetMaskPanel();

 private:
  eng::Object& host_;
};

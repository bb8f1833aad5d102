// PanelStack: the scene's masks and the stack of open panels, with the screens every subsystem reaches
// (the main screen, the settings, the quit confirmation).
#pragma once

#include <vector>

class GameManager;
class Panel;
class MaskPanel;
class GameClosePanel;
class SettingPanel;
class MainScreen;

class PanelStack {
 public:
  explicit PanelStack(GameManager& gm) : gm_(gm) {}

  std::vector<MaskPanel*> maskPanels;  // every mask of the scene, in scene order
  std::vector<Panel*> panels;          // the open panels, newest last
  GameClosePanel* gameClosePanel = nullptr;
  SettingPanel* settingPanel = nullptr;
  MainScreen* mainScreen = nullptr;
  // The first mask not shown; a new one is made when every mask is in use, so a panel always dims.
  MaskPanel* GetMaskPanel();

 private:
  GameManager& gm_;
};

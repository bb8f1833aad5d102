// GameManager's main-screen buttons, the back key and the quit path.
#include "engine/App.h"
#include "engine/Scene.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SettingPanel.h"
#include "game/core/GameManager.h"
#include "game/stages/ChapterPanel.h"
#include "game/ui/GameClosePanel.h"
#include "game/ui/Panel.h"

namespace {
void PlayButton() {
  if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
}
}  // namespace

// The background, collection, shop, chapter and boost screens come with their own subsystems; until
// then an open button answers with its sound and nothing more.
void GameManager::BGBtnClick() {
  if (!MainButtonsOpen()) return;
  PlayButton();
}

void GameManager::BoostBtnClick(int /*id*/) {
  if (!MainButtonsOpen()) return;
  PlayButton();
}

void GameManager::CatBtnClick() {
  if (!MainButtonsOpen()) return;
  PlayButton();
}

void GameManager::ShopBtnClick() {
  if (!MainButtonsOpen()) return;
  PlayButton();
}

void GameManager::ChapterBtnClick() {
  if (!MainButtonsOpen()) return;
  PlayButton();
  if (chapterPanel) chapterPanel->SetActive(true);
}

void GameManager::SettingBtnClick() {
  PlayButton();
  if (settingPanel) settingPanel->SetActive(true);
}

void GameManager::OnEscBtnClick() {
  // The rebirth panel, when it exists, swallows the back key here.
  if (!panels.empty()) {
    panels.back()->Close();
    return;
  }
  // The full screens (shop, cat collection, background, chapter) are hidden here, in that order,
  // once they exist.
  if (chapterPanel && chapterPanel->activeSelf()) {
    chapterPanel->SetActive(false);
    return;
  }
  if (gameClosePanel) gameClosePanel->SetActive(true);
}

MaskPanel* GameManager::GetMaskPanel() {
  for (auto* m : maskPanels)
    if (!m->activeSelf()) return m;
  // Every mask is in use: one more, so the new panel still dims what lies behind it.
  auto* extra = MaskPanel::Make(GetScene(), GetScene().CanvasRoot());
  maskPanels.push_back(extra);
  return extra;
}

void GameManager::QuitGame() {
  if (services_.quit) {
    services_.quit();
    return;
  }
  if (auto* app = GetScene().ctx().app) {
    app->RequestQuit();
    return;
  }
  // A scene without an app loop (a unit test) still saves as the quit path does.
  SaveMyInfo();
}

// GameManager's main-screen buttons, the back key and the quit path.
#include <algorithm>

#include "engine/App.h"
#include "engine/Scene.h"
#include "game/ads/AdSystem.h"
#include "game/ads/HouseAd.h"
#include "game/audio/AudioManager.h"
#include "game/boosts/BoostPanel.h"
#include "game/boosts/SettingPanel.h"
#include "game/collection/CatPanel.h"
#include "game/boosts/Boosts.h"
#include "game/collection/Collection.h"
#include "game/core/GameManager.h"
#include "game/shop/BGPanel.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopPanel.h"
#include "game/stages/ChapterPanel.h"
#include "game/stages/RebirthPanel.h"
#include "game/stages/StageFlow.h"
#include "game/ui/GameClosePanel.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelStack.h"

namespace {
void PlayButton() {
  if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
}
}  // namespace

// The collection and boost screens come with their own subsystems; until then their buttons answer
// with their sound and nothing more.
void GameManager::BGBtnClick() {
  if (!MainButtonsOpen()) return;
  PlayButton();
  if (shop().bGPanel) shop().bGPanel->SetActive(true);
}

void GameManager::BoostBtnClick(int id) {
  if (!MainButtonsOpen()) return;
  PlayButton();
  if (!boosts_->boostPanel) return;
  boosts_->boostPanel->ID = id;
  boosts_->boostPanel->SetActive(true);
}

void GameManager::CatBtnClick() {
  if (!MainButtonsOpen()) return;
  PlayButton();
  if (collection().catPanel) collection().catPanel->SetActive(true);
}

void GameManager::ShopBtnClick() {
  if (!MainButtonsOpen()) return;
  PlayButton();
  if (shop().shopPanel) {
    shop().shopPanel->SetActive(true);
    shop().shopPanel->ShopOpen(0);
  }
}

void GameManager::ChapterBtnClick() {
  if (!MainButtonsOpen()) return;
  PlayButton();
  if (stages().chapterPanel) stages().chapterPanel->SetActive(true);
}

void GameManager::SettingBtnClick() {
  PlayButton();
  if (panelStack().settingPanel) panelStack().settingPanel->SetActive(true);
}

void GameManager::OnEscBtnClick() {
  // The house advert covers everything: the back key closes it (as skipped) and nothing else.
  if (auto* ad = AdSystem::Instance; ad && ad->houseAd && ad->houseAd->IsShowing()) {
    ad->houseAd->CloseBtnClick();
    return;
  }
  // The box screen covers the screens and the panels opened before it.
  if (shop().boxOpenPanel && shop().boxOpenPanel->activeSelf() &&
      std::none_of(panelStack().panels.begin(), panelStack().panels.end(), [this](Panel* p) {
        return p->GetParent() == shop().boxOpenPanel->GetParent() &&
               p->GetSiblingIndex() > shop().boxOpenPanel->GetSiblingIndex();
      })) {
    shop().boxOpenPanel->XBtnClick();
    return;
  }
  if (stages().rebirthPanel && stages().rebirthPanel->activeSelf()) return;
  if (!panelStack().panels.empty()) {
    panelStack().panels.back()->Close();
    return;
  }
  // The full screens, in this order: shop, cat collection, background, chapter.
  if (shop().shopPanel && shop().shopPanel->activeSelf()) {
    shop().shopPanel->SetActive(false);
    return;
  }
  if (collection().catPanel && collection().catPanel->activeSelf()) {
    collection().catPanel->SetActive(false);
    return;
  }
  if (shop().bGPanel && shop().bGPanel->activeSelf()) {
    shop().bGPanel->SetActive(false);
    return;
  }
  if (stages().chapterPanel && stages().chapterPanel->activeSelf()) {
    stages().chapterPanel->SetActive(false);
    return;
  }
  if (panelStack().gameClosePanel) panelStack().gameClosePanel->SetActive(true);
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

// Developer scenarios of the shop, the background view and the rebirth: each reaches its moment
// through the buttons a player would press.
#include "game/devtools/ShopScenarios.h"

#include "engine/Prefs.h"
#include "engine/Visuals.h"
#include "game/core/GameManager.h"
#include "game/devtools/Scenarios.h"
#include "game/shop/BGPanel.h"
#include "game/shop/BuyOkPanel.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopPanel.h"
#include "game/stages/RebirthPanel.h"
#include "game/stages/StageFlow.h"

namespace devtools {
namespace {

// A player past the first stages with some money to spend.
void Settle(GameManager& gm, int star, int diamond) {
    SkipLessons(gm);
    gm.myInfo.stage = 12;
    gm.myInfo.star = star;
    gm.myInfo.diamond = diamond;
    gm.SetText();
}

void ShopTab(GameManager& gm, int tab, int diamond = 420) {
    Settle(gm, 2400, diamond);
    gm.ShopBtnClick();
    if (gm.shop().shopPanel) gm.shop().shopPanel->ShopOpen(tab);
}

// The second star offer bought for diamonds: its result and the star label counting up.
void Purchase(GameManager& gm) {
    ShopTab(gm, 2);
    auto* shop = gm.shop().shopPanel;
    if (!shop || shop->offers.size() < 5) return;
    shop->offers[4]->BuyBtnClick();
    shop->buyOkPanel->BuyBtnClick();
}

// A legend box tried with too few diamonds: the warning.
void Warning(GameManager& gm) {
    ShopTab(gm, 1, 12);
    auto* shop = gm.shop().shopPanel;
    if (!shop || shop->offers.size() < 3) return;
    shop->offers[2]->BuyBtnClick();
    shop->buyOkPanel->BuyBtnClick();
}

// The background view of a player who owns backgrounds 0 and 2 and has chosen 2.
void Backgrounds(GameManager& gm) {
    Settle(gm, 2400, 420);
    gm.myInfo.bgs = {1, 0, 1, 0, 0, 0};
    gm.prefs().SetInt("BG", 2);
    gm.shop().SetBG();
    gm.BGBtnClick();
}

// Background 3 chosen in the view, then the view closed: play goes on in front of it.
void BackgroundInPlay(GameManager& gm) {
    Settle(gm, 2400, 420);
    gm.myInfo.bgs = {1, 0, 0, 1, 0, 0};
    gm.BGBtnClick();
    if (gm.shop().bGPanel && gm.shop().bGPanel->bGSelectPanels.size() > 3)
        gm.shop().bGPanel->bGSelectPanels[3]->BtnClick();
    if (gm.shop().bGPanel) gm.shop().bGPanel->xBtnClick();
}

// Arriving at the last stage: the rebirth panel.
void RebirthAnnounced(GameManager& gm) {
    SkipLessons(gm);
    gm.myInfo.stage = gm.lastStage;
    gm.myInfo.rebirthCnt = 1;
    gm.stages().ShowRebirthPanel();
}

// The rebirth confirmed with its legend boxes already opened: the first stage of the new run.
void Reborn(GameManager& gm) {
    RebirthAnnounced(gm);
    gm.myInfo.legendBoxCnt = 0;
    if (gm.stages().rebirthPanel) gm.stages().rebirthPanel->OkBtnClick();
}

}  // namespace

const std::vector<std::pair<std::string, std::function<void(GameManager&)>>>& ShopScenarios() {
    static const std::vector<std::pair<std::string, std::function<void(GameManager&)>>> table = {
        {"dayshop", [](GameManager& gm) { ShopTab(gm, 0); }},
        {"shopboxes", [](GameManager& gm) { ShopTab(gm, 1); }},
        {"shopstars", [](GameManager& gm) { ShopTab(gm, 2); }},
        {"boxinfo",
         [](GameManager& gm) {
             ShopTab(gm, 1);
             if (gm.shop().shopPanel) gm.shop().shopPanel->RewardInfoPanelOpen();
         }},
        {"purchase", Purchase},
        {"warning", Warning},
        {"backgrounds", Backgrounds},
        {"bgplay", BackgroundInPlay},
        {"rebirth", RebirthAnnounced},
        {"reborn", Reborn},
    };
    return table;
}

}  // namespace devtools

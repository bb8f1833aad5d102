// Developer scenarios of the box screen, the collection and its panels: each reaches its moment
// through the operations a player's taps reach.
#include "game/devtools/CollectionScenarios.h"

#include "engine/Scene.h"
#include "game/collection/CardDescPanel.h"
#include "game/collection/CatPanel.h"
#include "game/collection/Collection.h"
#include "game/collection/NewCatPanel.h"
#include "game/core/GameManager.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/Shop.h"

namespace devtools {
namespace {

// A player at stage 60 with a collection: some cards owned and levelled, two new ones.
void Collector(GameManager& gm) {
    MyInfo& m = gm.myInfo;
    m.stage = 60;
    m.star = 1850;
    m.diamond = 240;
    m.selectCats = {0, 4, 9, 12};
    const int owned[][3] = {{0, 6, 4}, {1, 2, 3}, {2, 1, 1}, {4, 3, 2}, {5, 1, 2}, {8, 4, 6},
                            {9, 2, 1}, {10, 1, 1}, {12, 3, 5}, {13, 1, 1}, {3, 1, 1}};
    for (const auto& o : owned) {
        m.cardDatas[o[0]].level = o[1];
        m.cardDatas[o[0]].curCnt = o[2];
        m.cardDatas[o[0]].damage = m.cardDatas[o[0]].standardDamage + m.cardDatas[o[0]].upDamage * (o[1] - 1);
    }
    m.cardDatas[24].level = 3;
    m.cardDatas[24].curCnt = 3;
    m.cardDatas[26].level = 4;
    m.newCnt = {0, 1, 0, 2, 0, 0, 0};
    gm.SetText();
}

// A box on the box screen, before the tap.
void Box(GameManager& gm, int boxid) {
    gm.myInfo.stage = 12;
    if (int* pending = BoxRules::PendingCounter(gm.myInfo, boxid)) *pending += 1;
    if (gm.shop().boxOpenPanel) gm.shop().boxOpenPanel->SetBoxID(boxid);
}

// A diamond box tapped: the shake, then (at 4 s) the first draw, and after the taps the summary.
void BoxTapped(GameManager& gm, int taps) {
    Box(gm, BoxRules::kDiamondBox);
    BoxOpenPanel* p = gm.shop().boxOpenPanel;
    if (!p) return;
    p->BoxBtnClick();
    if (taps <= 0) return;
    // The taps follow the reveal (3.4 s), a third of a second apart.
    for (int i = 0; i < taps; ++i)
        gm.GetScene().tweens().DelayedCall(3.6f + i * 0.35f, [p] { p->NextBtnClick(); });
}

void Collection(GameManager& gm) {
    Collector(gm);
    gm.CatBtnClick();
}

void CardDesc(GameManager& gm, int id) {
    Collection(gm);
    if (!gm.collection().catPanel) return;
    if (id >= 24)
        gm.collection().catPanel->ShowItemDescPanel(id);
    else
        gm.collection().catPanel->ShowCardDescPanel(id);
}

}  // namespace

const std::vector<std::pair<std::string, std::function<void(GameManager&)>>>& CollectionScenarios() {
    static const std::vector<std::pair<std::string, std::function<void(GameManager&)>>> table = {
        {"box", [](GameManager& gm) { Box(gm, BoxRules::kBossBox); }},
        {"boxshake", [](GameManager& gm) { BoxTapped(gm, 0); }},
        {"boxdraw", [](GameManager& gm) { BoxTapped(gm, 1); }},
        {"boxsummary", [](GameManager& gm) { BoxTapped(gm, 12); }},
        {"boxlegend", [](GameManager& gm) { Box(gm, BoxRules::kLegendBox);
             BoxOpenPanel* p = gm.shop().boxOpenPanel;
             p->BoxBtnClick();
             for (int i = 0; i < 3; ++i) gm.GetScene().tweens().DelayedCall(3.6f + i * 0.3f, [p] { p->NextBtnClick(); });
         }},
        {"collection", Collection},
        {"carddesc", [](GameManager& gm) { CardDesc(gm, 10); }},
        {"itemdesc", [](GameManager& gm) { CardDesc(gm, 24); }},
        {"newcat", [](GameManager& gm) {
             gm.myInfo.stage = 12;
             if (gm.collection().newCatPanel) gm.collection().newCatPanel->SetInfo(8);
         }},
    };
    return table;
}

}  // namespace devtools

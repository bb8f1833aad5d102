// GameManager's rebirth: the panel at the last stage, the legend boxes, and the reset itself.
#include <climits>
#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ui/SceneServices.h"
#include "game/board/Board.h"
#include "game/board/CatSlot.h"
#include "game/combat/Cat.h"
#include "game/core/GameManager.h"
#include "game/shop/Shop.h"
#include "game/stages/RebirthPanel.h"
#include "game/stages/StageDesc.h"
#include "game/stages/StageView.h"

namespace {

// The upgrade cards after a rebirth: level 1 with one copy, and the copies their next level needs.
struct UpgradeReset {
    int cardID;
    int maxCnt;
};
constexpr UpgradeReset kUpgradeResets[] = {{24, 3}, {25, 4}, {26, 2}, {27, 2}};

}  // namespace

void GameManager::ShowRebirthPanel() {
    if (rebirthPanel) rebirthPanel->SetActive(true);
}

void GameManager::ContinueRebirth() {
    if (myInfo.isRebirth != 1) return;
    // The box screen opens the legend boxes one after another; once none is left its pending-box
    // check carries out the reset.
    shop().CheckBox();
}

void GameManager::ResumeRebirthAtStart() {
    if (myInfo.isRebirth != 1) return;
    if (myInfo.legendBoxCnt < 1) {
        Rebirth();
        return;
    }
    isStop = true;
    ShowRebirthPanel();
}

void GameManager::Rebirth() {
    // The flag that says a rebirth is owed is cleared in the same record as the reset and reaches the
    // disk with it in one save: a quit at any moment leaves either the rebirth still owed or done.
    myInfo.isRebirth = 0;
    myInfo.rebirthCnt += 1;
    myInfo.chapter = 0;
    myInfo.stage = 1;
    myInfo.cash = 16;
    myInfo.makeCash = 4;
    myInfo.makeGrade = 1;
    myInfo.diamond = myInfo.diamond > INT_MAX - 2000 ? INT_MAX : myInfo.diamond + 2000;
    myInfo.enemyHpstr = "20";
    myInfo.bossHpstr = "200";
    myInfo.fieldSlotCnt = 1;
    enemyHp = BigInt(20);
    bossHp = BigInt(200);
    failStreak = 0;
    crowdHintShown = false;

    // The board empties: every cat goes back to its pool.
    board().selectCat1 = board().selectCat2 = board().tempCat = nullptr;
    const std::vector<Cat*> cats = board().makeCats;
    for (Cat* cat : cats) {
        if (!cat) continue;
        if (cat->catSlot) cat->catSlot->cat = nullptr;
        SceneServices::Despawn(cat);
    }
    board().makeCats.clear();
    for (CatSlot* slot : board().allSlots)
        if (slot) slot->cat = nullptr;
    myInfo.slotDatas.clear();
    for (int id = 0; id < MyInfo::kSlotCnt; ++id) myInfo.slotDatas.emplace_back(id, 0, 0, 0);
    myInfo.makeSlotCnt = 9;

    for (const auto& r : kUpgradeResets) {
        if (r.cardID >= static_cast<int>(myInfo.cardDatas.size())) continue;
        CardData& card = myInfo.cardDatas[static_cast<size_t>(r.cardID)];
        card.curCnt = 1;
        card.maxCnt = r.maxCnt;
        card.level = 1;
    }
    GetPercent();
    for (const char* id : {"25", "26", "27"})
        if (std::find(shop().itemList.begin(), shop().itemList.end(), id) == shop().itemList.end()) shop().itemList.push_back(id);

    SetText();
    ChangeMap();
    board().SetFieldSlot();
    SetStageDesc();
    HighlightStageDesc();
    if (stageView) {
        stageView->gaugeTween.Kill();
        stageView->SetGaugeFill(0);
        stageView->SetGaugePictures(0);
        if (stageDescs.size() > 2) stageView->rewardText->SetText(stageDescs[2]->text->GetText());
    }
    if (board().recycle && board().recycle->activeSelf()) board().ShowRecycle(false);
    SaveMyInfo();
}

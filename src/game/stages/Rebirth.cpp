// GameManager's rebirth: the panel at the last stage, the legend boxes, and the reset itself.
#include <climits>
#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/board/Board.h"
#include "game/combat/CatSlot.h"
#include "game/combat/Cat.h"
#include "game/core/GameManager.h"
#include "game/shop/Shop.h"
#include "game/stages/RebirthPanel.h"
#include "game/stages/StageDesc.h"
#include "game/stages/StageFlow.h"
#include "game/stages/StageView.h"
#include "game/ui/SceneServices.h"

namespace {

// The upgrade cards after a rebirth: level 1 with one copy, and the copies their next level needs.
struct UpgradeReset {
    int cardID;
    int maxCnt;
};
constexpr UpgradeReset kUpgradeResets[] = {{24, 3}, {25, 4}, {26, 2}, {27, 2}};

}  // namespace

void StageFlow::ShowRebirthPanel() {
    if (rebirthPanel) rebirthPanel->SetActive(true);
}

void StageFlow::ContinueRebirth() {
    if (gm_.myInfo.isRebirth != 1) return;
    // The box screen opens the legend boxes one after another; once none is left its pending-box
    // check carries out the reset.
    shop_.CheckBox();
}

void StageFlow::ResumeRebirthAtStart() {
    if (gm_.myInfo.isRebirth != 1) return;
    if (gm_.myInfo.legendBoxCnt < 1) {
        Rebirth();
        return;
    }
    gm_.isStop = true;
    ShowRebirthPanel();
}

void StageFlow::Rebirth() {
    // The flag that says a rebirth is owed is cleared in the same record as the reset and reaches the
    // disk with it in one save: a quit at any moment leaves either the rebirth still owed or done.
    gm_.myInfo.isRebirth = 0;
    gm_.myInfo.rebirthCnt += 1;
    gm_.myInfo.chapter = 0;
    gm_.myInfo.stage = 1;
    gm_.myInfo.cash = 16;
    gm_.myInfo.makeCash = 4;
    gm_.myInfo.makeGrade = 1;
    gm_.myInfo.diamond = gm_.myInfo.diamond > INT_MAX - 2000 ? INT_MAX : gm_.myInfo.diamond + 2000;
    gm_.myInfo.enemyHpstr = "20";
    gm_.myInfo.bossHpstr = "200";
    gm_.myInfo.fieldSlotCnt = 1;
    gm_.enemyHp = BigInt(20);
    gm_.bossHp = BigInt(200);
    failStreak = 0;
    crowdHintShown = false;

    // The board empties: every cat goes back to its pool.
    board_.selectCat1 = board_.selectCat2 = board_.tempCat = nullptr;
    const std::vector<Cat*> cats = board_.makeCats;
    for (Cat* cat : cats) {
        if (!cat) continue;
        if (cat->catSlot) cat->catSlot->cat = nullptr;
        SceneServices::Despawn(cat);
    }
    board_.makeCats.clear();
    for (CatSlot* slot : board_.allSlots)
        if (slot) slot->cat = nullptr;
    gm_.myInfo.slotDatas.clear();
    for (int id = 0; id < MyInfo::kSlotCnt; ++id) gm_.myInfo.slotDatas.emplace_back(id, 0, 0, 0);
    gm_.myInfo.makeSlotCnt = 9;

    for (const auto& r : kUpgradeResets) {
        if (r.cardID >= static_cast<int>(gm_.myInfo.cardDatas.size())) continue;
        CardData& card = gm_.myInfo.cardDatas[static_cast<size_t>(r.cardID)];
        card.curCnt = 1;
        card.maxCnt = r.maxCnt;
        card.level = 1;
    }
    gm_.GetPercent();
    for (const char* id : {"25", "26", "27"})
        if (std::find(shop_.itemList.begin(), shop_.itemList.end(), id) == shop_.itemList.end())
            shop_.itemList.push_back(id);

    gm_.SetText();
    ChangeMap();
    board_.SetFieldSlot();
    SetStageDesc();
    HighlightStageDesc();
    if (stageView) {
        stageView->gaugeTween.Kill();
        stageView->SetGaugeFill(0);
        stageView->SetGaugePictures(0);
        if (stageDescs.size() > 2) stageView->rewardText->SetText(stageDescs[2]->text->GetText());
    }
    if (board_.recycle && board_.recycle->activeSelf()) board_.ShowRecycle(false);
    gm_.SaveMyInfo();
}

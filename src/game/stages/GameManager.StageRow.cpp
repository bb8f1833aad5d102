// The five-stage row (icons, elements, highlighting), rolling the next row when a boss or chapter box
// closes, the chapter's end, the map change that re-seats the cats, and the reward gauge at start.
#include "game/core/GameManager.h"

#include <algorithm>
#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/board/Board.h"
#include "game/board/CatSlot.h"
#include "game/combat/Cat.h"
#include "game/combat/Fight.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/Shop.h"
#include "game/stages/ChapterPanel.h"
#include "game/stages/StageDesc.h"
#include "game/stages/StageRules.h"
#include "game/stages/StageView.h"

namespace {

StageRules::IntDraw DrawFrom(eng::Random& random) {
    return [&random](int a, int b) { return random.Range(a, b); };
}

}  // namespace

void GameManager::SetStageDesc() {
    const int s = myInfo.stage;
    for (int i = 0; i < static_cast<int>(stageDescs.size()) && i < 5; ++i) {
        StageDesc* desc = stageDescs[i];
        desc->stage = StageRules::RowStage(s, i);
        desc->text->SetText(std::to_string(desc->stage));
        const int id = (i < static_cast<int>(myInfo.stageDescs.size())) ? myInfo.stageDescs[i] : 0;
        desc->id = std::clamp(id, 0, 6);
        if (stageView) {
            desc->image->picture =
                i == 4 ? stageView->bossStageDescSprites[desc->id] : stageView->stageDescSprites[desc->id];
        }
    }
}

void GameManager::HighlightStageDesc() {
    for (StageDesc* desc : stageDescs) {
        if (desc->stage == myInfo.stage) {
            desc->image->color = eng::Color::White();
            desc->text->color = eng::Color::White();
            fight().enemyType = desc->id;
        } else {
            desc->image->color = greyColor;
            desc->text->color = greyColor;
        }
    }
}

void GameManager::NextStageSet() {
    const auto row =
        StageRules::NextStageRow(myInfo.stage, myInfo.unlockedTypeCnt, DrawFrom(GetScene().random()));
    myInfo.stageDescs.assign(row.begin(), row.end());
    SetStageDesc();
    HighlightStageDesc();
    if (stageView && stageDescs.size() > 2) stageView->rewardText->SetText(stageDescs[2]->text->GetText());
}

void GameManager::NextChapterProc() {
    if (chapterPanel) chapterPanel->OpenNextChapter();
    const auto row =
        StageRules::NextChapterRow(myInfo.stage, myInfo.unlockedTypeCnt, DrawFrom(GetScene().random()));
    myInfo.stageDescs.assign(row.begin(), row.end());
    SetStageDesc();
    HighlightStageDesc();
    if (stageView && stageDescs.size() > 2) stageView->rewardText->SetText(stageDescs[2]->text->GetText());
}

void GameManager::RunRowChange() {
    const int change = myInfo.rowChange;
    myInfo.rowChange = 0;
    if (change == 1) NextStageSet();
    if (change == 2) NextChapterProc();
    SaveMyInfo();
}

void GameManager::ReplayRowChangeAtStart() {
    if (myInfo.chapterChange == 1 && chapterPanel) {
        // The chapter screen was bringing in the next chapter when the game ended: bring it in now.
        chapterPanel->OpenNextChapter();
    }
    if (myInfo.rowChange == 0) return;
    // The boss box is still pending: its closing runs the change. Otherwise it was opened and the
    // screen closed by the quit, so the change runs now.
    const bool boxPending = myInfo.bossBoxCnt > 0 || myInfo.lastBossBoxCnt > 0;
    if (boxPending && shop().boxOpenPanel && myInfo.isRebirth == 0)
        shop().boxOpenPanel->orbitAction = [this] { RunRowChange(); };
    else
        RunRowChange();
}

bool GameManager::CheckLastStage() {
    if (stageDescs.size() < 5) return StageRules::IsChapterEndRow(myInfo.stage, chapterFirstStages);
    const int boss = stageDescs[4]->stage;
    return std::find(chapterFirstStages.begin(), chapterFirstStages.end(), boss) != chapterFirstStages.end();
}

void GameManager::ChangeMap() {
    LoadMap();
    board().SetMakeSlot();
    // Every chapter's map has the same slot ids, so each cat takes the slot of its id on the new map.
    const std::vector<Cat*> cats = board().makeCats;
    for (Cat* cat : cats) {
        if (!cat) continue;
        for (CatSlot* slot : board().allSlots) {
            if (slot && slot->id == cat->slotID) {
                board().CatSetSlot(cat, slot, false);
                break;
            }
        }
    }
}

void GameManager::SetRewardGaugeAtStart() {
    if (!stageView) return;
    const auto g = StageRules::GaugeOnStart(myInfo.stage % 5);
    stageView->SetGaugePictures(g.boxGauge ? (CheckLastStage() ? 2 : 1) : 0);
    stageView->SetGaugeFill(g.fill);
    if (static_cast<int>(stageDescs.size()) > g.labelIcon)
        stageView->rewardText->SetText(stageDescs[g.labelIcon]->text->GetText());
}

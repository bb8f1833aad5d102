// The five-stage row (icons, elements, highlighting), rolling the next row when a boss or chapter box
// closes, the chapter's end, the map change that re-seats the cats, and the reward gauge at start.
#include <algorithm>
#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/board/Board.h"
#include "game/combat/CatSlot.h"
#include "game/combat/Cat.h"
#include "game/combat/Fight.h"
#include "game/core/GameManager.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/Shop.h"
#include "game/stages/ChapterPanel.h"
#include "game/stages/StageDesc.h"
#include "game/stages/StageFlow.h"
#include "game/stages/StageRules.h"
#include "game/stages/StageView.h"

namespace {

StageRules::IntDraw DrawFrom(eng::Random& random) {
    return [&random](int a, int b) { return random.Range(a, b); };
}

}  // namespace

void StageFlow::SetStageDesc() {
    // Arriving at the last stage opens no row of its own (its boss box and row change are not given),
    // so the record's row is still that of the stage before it, the one the player saw it announced on.
    const bool atLastStage = gm_.lastStage > 1 && gm_.myInfo.stage >= gm_.lastStage;
    const int s = atLastStage ? gm_.lastStage - 1 : gm_.myInfo.stage;
    for (int i = 0; i < static_cast<int>(stageDescs.size()) && i < 5; ++i) {
        StageDesc* desc = stageDescs[i];
        desc->stage = StageRules::RowStage(s, i);
        desc->text->SetText(std::to_string(desc->stage));
        const int id = (i < static_cast<int>(gm_.myInfo.stageDescs.size())) ? gm_.myInfo.stageDescs[i] : 0;
        desc->id = std::clamp(id, 0, 6);
        if (stageView) {
            desc->image->picture =
                i == 4 ? stageView->bossStageDescSprites[desc->id] : stageView->stageDescSprites[desc->id];
        }
    }
}

void StageFlow::HighlightStageDesc() {
    for (StageDesc* desc : stageDescs) {
        if (desc->stage == gm_.myInfo.stage) {
            desc->image->color = eng::Color::White();
            desc->text->color = eng::Color::White();
            fight_.enemyType = desc->id;
        } else {
            desc->image->color = gm_.greyColor;
            desc->text->color = gm_.greyColor;
        }
    }
}

void StageFlow::NextStageSet() {
    const auto row = StageRules::NextStageRow(gm_.myInfo.stage, gm_.myInfo.unlockedTypeCnt,
                                              DrawFrom(gm_.GetScene().random()));
    gm_.myInfo.stageDescs.assign(row.begin(), row.end());
    SetStageDesc();
    HighlightStageDesc();
    if (stageView && stageDescs.size() > 2) stageView->rewardText->SetText(stageDescs[2]->text->GetText());
}

void StageFlow::NextChapterProc() {
    if (chapterPanel) chapterPanel->OpenNextChapter();
    const auto row = StageRules::NextChapterRow(gm_.myInfo.stage, gm_.myInfo.unlockedTypeCnt,
                                                DrawFrom(gm_.GetScene().random()));
    gm_.myInfo.stageDescs.assign(row.begin(), row.end());
    SetStageDesc();
    HighlightStageDesc();
    if (stageView && stageDescs.size() > 2) stageView->rewardText->SetText(stageDescs[2]->text->GetText());
}

void StageFlow::RunRowChange() {
    const int change = gm_.myInfo.rowChange;
    gm_.myInfo.rowChange = 0;
    if (change == 1) NextStageSet();
    if (change == 2) NextChapterProc();
    gm_.SaveMyInfo();
}

void StageFlow::ReplayRowChangeAtStart() {
    if (gm_.myInfo.chapterChange == 1 && chapterPanel) {
        // The chapter screen was bringing in the next chapter when the game ended: bring it in now.
        chapterPanel->OpenNextChapter();
    }
    if (gm_.myInfo.rowChange == 0) return;
    // The boss box is still pending: its closing runs the change. Otherwise it was opened and the
    // screen closed by the quit, so the change runs now.
    const bool boxPending = gm_.myInfo.bossBoxCnt > 0 || gm_.myInfo.lastBossBoxCnt > 0;
    if (boxPending && shop_.boxOpenPanel && gm_.myInfo.isRebirth == 0)
        shop_.boxOpenPanel->orbitAction = [this] { RunRowChange(); };
    else
        RunRowChange();
}

bool StageFlow::CheckLastStage() {
    if (stageDescs.size() < 5) return StageRules::IsChapterEndRow(gm_.myInfo.stage, gm_.chapterFirstStages);
    const int boss = stageDescs[4]->stage;
    return std::find(gm_.chapterFirstStages.begin(), gm_.chapterFirstStages.end(), boss) !=
           gm_.chapterFirstStages.end();
}

void StageFlow::ChangeMap() {
    LoadMap();
    board_.SetMakeSlot();
    // Every chapter's map has the same slot ids, so each cat takes the slot of its id on the new map.
    const std::vector<Cat*> cats = board_.makeCats;
    for (Cat* cat : cats) {
        if (!cat) continue;
        for (CatSlot* slot : board_.allSlots) {
            if (slot && slot->id == cat->slotID) {
                board_.CatSetSlot(cat, slot, false);
                break;
            }
        }
    }
}

void StageFlow::SetRewardGaugeAtStart() {
    if (!stageView) return;
    const auto g = StageRules::GaugeOnStart(gm_.myInfo.stage % 5);
    stageView->SetGaugePictures(g.boxGauge ? (CheckLastStage() ? 2 : 1) : 0);
    stageView->SetGaugeFill(g.fill);
    if (static_cast<int>(stageDescs.size()) > g.labelIcon)
        stageView->rewardText->SetText(stageDescs[g.labelIcon]->text->GetText());
}

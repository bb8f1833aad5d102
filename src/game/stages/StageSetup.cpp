// Start-up of the stages: their scene pieces, the row and boss-fight sign as stored, the reward gauge,
// and the stage loop launched at the end of the first frame.
#include "game/core/GameManager.h"

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/combat/BossSkills.h"
#include "game/combat/Enemy.h"
#include "game/combat/Fight.h"
#include "game/combat/SkillCats.h"
#include "game/localisation/TextManager.h"
#include "game/stages/StageFlow.h"
#include "game/ui/PanelStack.h"
#include "game/ui/RewardView.h"
#include "game/stages/ChapterPanel.h"
#include "game/stages/StageDesc.h"
#include "game/stages/StageView.h"
#include "game/ui/MainScreen.h"
#include "game/ui/Rewards.h"

namespace {

eng::Routine LaunchStageLoopCor(GameManager* gm) {
    co_await eng::EndOfFrame();
    gm->stages().StartStageRoutine();
}

}  // namespace

void StageFlow::BuildStages() {
    eng::Scene& scene = gm_.GetScene();
    RegisterSkillEffects(scene);
    RegisterBossSkillObjects(scene);
    if (fight_.enemies.size() > 20 && fight_.enemies[20])
        fight_.enemies[20]->onBossActivated = [](Enemy& boss) { boss.StartBossSkill(); };

    stageView = scene.Create<StageView>("StageView", scene.CanvasRoot());
    stageView->Build(*this);
    rewards_.rewardView = scene.Create<RewardView>("RewardView", scene.CanvasRoot());
    rewards_.rewardView->Build(gm_);
    chapterPanel = scene.Create<ChapterPanel>("ChapterPanel", scene.CanvasRoot());
    chapterPanel->Build(gm_);
    chapterPanel->SetActive(false);

    if (fightSignSubscription == 0)
        fightSignSubscription = TextManager::UpdateTextFont.Subscribe([this] { ChangeFightBossSign(); });
}

void StageFlow::ShowStagesAtStart() {
    SetStageDesc();
    const bool lost = gm_.myInfo.bossFail == 1;
    if (stageView) stageView->ShowBossFight(*this, lost);
    if (stageDescs.size() > 4) stageDescs[4]->text->owner->SetActive(!lost);
    HighlightStageDesc();
}

void StageFlow::StartStagesAtSceneStart() {
    // Rewards land on the main screen's counters once it exists.
    if (panelStack_.mainScreen) {
        if (panelStack_.mainScreen->shopBtn) rewards_.shopBtn = panelStack_.mainScreen->shopBtn->owner;
        if (panelStack_.mainScreen->cashText) rewards_.cashPos = panelStack_.mainScreen->cashText->owner;
    }
    // The flash and the announcements cover the rest of the interface; the chapter screen covers all.
    if (stageView && stageView->stageFailImage)
        stageView->stageFailImage->owner->GetParent()->SetAsLastSibling();
    if (stageView && stageView->lostLine) stageView->lostLine->GetParent()->SetAsLastSibling();
    if (rewards_.rewardView) rewards_.rewardView->SetAsLastSibling();
    if (chapterPanel) chapterPanel->SetAsLastSibling();
    SetRewardGaugeAtStart();
    gm_.StartRoutine(LaunchStageLoopCor(&gm_));
}

void StageFlow::StopStages() {
    if (fightSignSubscription != 0) {
        TextManager::UpdateTextFont.Unsubscribe(fightSignSubscription);
        fightSignSubscription = 0;
    }
}

// The end of a wave: stage clear with the reward gauge and the boss reward, the failure with its
// flash and shake, losing a boss, the boss-fight button and the boss retry.
#include "game/core/GameManager.h"
#include "game/board/Board.h"
#include "game/combat/Fight.h"
#include "game/core/SafeMath.h"

#include <string>

#include "engine/Scene.h"
#include "game/ads/ADGiftPanel.h"
#include "engine/Visuals.h"
#include "game/shop/Shop.h"
#include "game/ui/Rewards.h"
#include "game/ui/SceneServices.h"
#include "game/combat/Cat.h"
#include "game/combat/Enemy.h"
#include "game/localisation/TextManager.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/BoxRules.h"
#include "game/shop/WarningPanel.h"
#include "game/stages/StageDesc.h"
#include "game/stages/StageRules.h"
#include "game/stages/StageView.h"

namespace {

// An index outside the row gives an empty text, so an icon number that matches no stage blanks the
// reward label instead of reading past stageDescs.
std::string IconText(const GameManager& gm, int icon) {
    if (icon < 0 || icon >= static_cast<int>(gm.stageDescs.size())) return {};
    return gm.stageDescs[icon]->text->GetText();
}

void SetRewardText(GameManager& gm, int icon) {
    if (gm.stageView) gm.stageView->rewardText->SetText(IconText(gm, icon));
}

}  // namespace

void GameManager::StageClearBtnClick() {
    StageClear();
}

void GameManager::StageClear() {
    SceneServices::PlaySound("StageClear");
    myInfo.isFailStage = 0;
    failStreak = 0;
    crowdHintShown = false;
    DeactivateAllEnemies();

    const int cleared = myInfo.stage;
    const int s = cleared % 5;
    const auto step = StageRules::GaugeAfterClear(s);
    if (stageView) {
        StageView* view = stageView;
        // A gauge step still under way is finished first, so its reward is never lost.
        view->gaugeTween.Complete();
        auto tween = GetScene().tweens().Fill(view->chapterRewardImage, step.fill, 1.0f);
        if (s == 3) {
            tween.OnComplete([this, view] {
                // The star reward; the gauge then waits for the boss's box.
                view->gaugeTween =
                    GetScene().tweens().Fill(view->chapterRewardImage, 0, 1.0f).OnComplete([this, view] {
                        view->SetGaugePictures(CheckLastStage() ? 2 : 1);
                    });
                rewards().StarProc(StageRules::StarReward(myInfo.stage));
            });
        } else if (s == 0) {
            tween.OnComplete([this, view] {
                if (lastStage != myInfo.stage) {
                    // The box and what its closing owes (the next row or chapter) are in the record
                    // together, so a quit with the box screen open loses neither.
                    const bool chapterEnd = CheckLastStage();
                    if (chapterEnd)
                        SafeMath::AddTo(myInfo.lastBossBoxCnt, 1);
                    else
                        SafeMath::AddTo(myInfo.bossBoxCnt, 1);
                    myInfo.rowChange = chapterEnd ? 2 : 1;
                    SaveMyInfo();
                    if (shop().boxOpenPanel) {
                        shop().boxOpenPanel->orbitAction = [this] { RunRowChange(); };
                        shop().boxOpenPanel->SetBoxID(chapterEnd ? BoxRules::kLastBossBox : BoxRules::kBossBox);
                    } else {
                        RunRowChange();
                    }
                }
                view->gaugeTween =
                    GetScene().tweens().Fill(view->chapterRewardImage, 0, 1.0f).OnComplete([view] {
                        view->SetGaugePictures(0);
                    });
            });
        }
        view->gaugeTween = tween;
    }
    SetRewardText(*this, step.labelIcon);

    if (isBossStage) BossDie();
    if (StageRules::ClearAdvancesStage(cleared, myInfo.bossFail)) myInfo.stage += 1;

    if (stageView) {
        for (const eng::Vec3& pos : stageView->clearEffectPos)
            if (eng::Object* fx = SceneServices::AddObj("clearEffect")) fx->SetPosition(pos);
    }
    if (myInfo.bossFail == 0) GrowHp();

    const bool bossButtonShown = stageView && stageView->bossFightBtn->activeSelf();
    if (myInfo.stage <= 50 && !bossButtonShown && (myInfo.stage < 6 || cleared % 5 == 0)) board().FieldSlotOpen();
    if (lastStage == myInfo.stage) ShowRebirthPanel();

    for (Cat* cat : board().makeCats)
        if (cat && !cat->isMakeSlot) cat->CheckAttackRoutine();

    SaveMyInfo();
    rewards().BigTextProc(TextManager::Instance ? TextManager::Instance->GetOther(30) : std::string());
}

void GameManager::StageFail() {
    isFail = true;
    SceneServices::PlaySound("StageFail");
    GetScene().camera().Shake(0.5f, 0.3f);
    if (stageView) stageView->ShowFailFlash();
    DeactivateAllEnemies();
    fight().aliveEnemies.clear();
}

void GameManager::StageFailProc() {
    if (myInfo.rebirthCnt > 0) {
        failStreak = failStreakStage == myInfo.stage ? failStreak + 1 : 1;
        failStreakStage = myInfo.stage;
    }
    const auto outcome = StageRules::DecideFailure(myInfo.stage, isBossStage, myInfo.isFailStage,
                                                   [this] { return GetScene().random().Range(0, 10); });
    if (outcome.setFailStage) myInfo.isFailStage = 1;
    if (outcome.loseBoss) {
        myInfo.bossFail = 1;
        if (stageView) stageView->ShowBossFight(*this, true);
        if (stageDescs.size() > 4) stageDescs[4]->text->owner->SetActive(false);
        myInfo.stage -= 1;
    }
    // The advert gift panel offers the consolation gift (3) or the boss retry (4).
    failGiftOffer = outcome.giftPanelId;
    if (failGiftOffer > 0 && adGiftPanel) {
        adGiftPanel->id = failGiftOffer;
        adGiftPanel->SetActive(true);
    }
    // The third failure in a row of one stage after a rebirth: the player is told that the kinds
    // hitting a crowd get past a full wave (once per run of failures; after a gift offer, at the next).
    if (failStreak >= 3 && !crowdHintShown && (failGiftOffer == 0 || !adGiftPanel) && WarningPanel::Instance) {
        crowdHintShown = true;
        WarningPanel::Instance->SetInfo(WarningPanel::kCrowdHint);
    }
}

void GameManager::BossFightBtnClick() {
    SceneServices::PlaySound("Button");
    StopRoutine(stageRoutine);
    StopRoutine(checkEnemyRoutine);
    if (stageView) stageView->ShowBossFight(*this, false);
    if (stageDescs.size() > 4) stageDescs[4]->text->owner->SetActive(true);
    DeactivateAllEnemies();
    myInfo.stage += 1;
    myInfo.bossFail = 0;
    StartStageRoutine();
}

void GameManager::BossRetry() {
    myInfo.stage += 1;
    // SpawnBossHp uses this up on the next boss: 1000 hit points become 700, then the flag is
    // cleared, so one retry weakens one boss.
    isHpBooster = true;
    myInfo.bossFail = 0;
    if (stageView) stageView->ShowBossFight(*this, false);
    if (stageDescs.size() > 4) stageDescs[4]->text->owner->SetActive(true);
    StopRoutine(stageRoutine);
    StopRoutine(checkEnemyRoutine);
    StartStageRoutine();
}

void GameManager::BossDie() {
    SafeMath::AddTo(myInfo.makeCash, 4);
    SafeMath::AddTo(myInfo.dropCash, 1);
    SafeMath::AddTo(myInfo.bossDropCash, 20);
    myInfo.bossHpstr = bossHp.ToString();
    rewards().CashTextProc(SafeMath::Mul(fight().cashBoost ? 2 : 1, myInfo.bossDropCash));
    SetText();
    SetRewardText(*this, 2);
}

void GameManager::ChangeFightBossSign() {
    if (!stageView) return;
    // Languages other than Korean all show the English sign, so exactly one of the two is active.
    const bool korean = TextManager::currentLanguage == static_cast<int>(Language::Korean);
    stageView->bossFightSignKorean->SetActive(korean);
    stageView->bossFightSignEnglish->SetActive(!korean);
}

void GameManager::FadeInOutAnimation(eng::Image* image) {
    auto& tweens = GetScene().tweens();
    // Old tweens are removed and the alpha reset to 1, so a repeated call restarts the blink
    // rather than stacking a second one. The loop is endless: one second out, one second back.
    tweens.KillTweens(image->owner);
    image->color.a = 1;
    tweens.Fade(image, 0, 1.0f).Loops(-1, eng::LoopType::Yoyo);
}

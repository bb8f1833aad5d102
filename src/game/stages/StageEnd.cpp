// The end of a wave: stage clear with the reward gauge and the boss reward, the failure with its
// flash and shake, losing a boss, the boss-fight button and the boss retry.
#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/board/Board.h"
#include "game/combat/Cat.h"
#include "game/combat/Enemy.h"
#include "game/combat/Fight.h"
#include "game/core/GameManager.h"
#include "game/core/SafeMath.h"
#include "game/localisation/TextManager.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/BoxRules.h"
#include "game/shop/Shop.h"
#include "game/shop/WarningPanel.h"
#include "game/stages/StageDesc.h"
#include "game/stages/StageFlow.h"
#include "game/stages/StageRules.h"
#include "game/stages/StageView.h"
#include "game/ui/Rewards.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SceneServices.h"

namespace {

// The "other" row of the lost line; "{0}" is the number of enemies that reached the end.
constexpr int kStageLostRow = 48;  // "Stage lost! Enemies that got home: {0}"

std::string IconText(const GameManager& gm, int icon) {
    if (icon < 0 || icon >= static_cast<int>(gm.stages().stageDescs.size())) return {};
    return gm.stages().stageDescs[icon]->text->GetText();
}

void SetRewardText(GameManager& gm, int icon) {
    if (gm.stages().stageView) gm.stages().stageView->rewardText->SetText(IconText(gm, icon));
}

}  // namespace

void StageFlow::StageClearBtnClick() {
    StageClear();
}

void StageFlow::StageClear() {
    SceneServices::PlaySound("StageClear");
    gm_.myInfo.isFailStage = 0;
    failStreak = 0;
    crowdHintShown = false;
    DeactivateAllEnemies();

    const int cleared = gm_.myInfo.stage;
    const int s = cleared % 5;
    const auto step = StageRules::GaugeAfterClear(s);
    if (stageView) {
        StageView* view = stageView;
        // A gauge step still under way is finished first, so its reward is never lost.
        view->gaugeTween.Complete();
        auto tween = gm_.GetScene().tweens().Fill(view->chapterRewardImage, step.fill, 1.0f);
        if (s == 3) {
            tween.OnComplete([this, view] {
                // The star reward; the gauge then waits for the boss's box.
                view->gaugeTween =
                    gm_.GetScene().tweens().Fill(view->chapterRewardImage, 0, 1.0f).OnComplete([this, view] {
                        view->SetGaugePictures(CheckLastStage() ? 2 : 1);
                    });
                rewards_.StarProc(StageRules::StarReward(gm_.myInfo.stage));
            });
        } else if (s == 0) {
            tween.OnComplete([this, view] {
                if (gm_.lastStage != gm_.myInfo.stage) {
                    // The box and what its closing owes (the next row or chapter) are in the record
                    // together, so a quit with the box screen open loses neither.
                    const bool chapterEnd = CheckLastStage();
                    if (chapterEnd)
                        SafeMath::AddTo(gm_.myInfo.lastBossBoxCnt, 1);
                    else
                        SafeMath::AddTo(gm_.myInfo.bossBoxCnt, 1);
                    gm_.myInfo.rowChange = chapterEnd ? 2 : 1;
                    gm_.SaveMyInfo();
                    if (shop_.boxOpenPanel) {
                        shop_.boxOpenPanel->orbitAction = [this] { RunRowChange(); };
                        shop_.boxOpenPanel->SetBoxID(chapterEnd ? BoxRules::kLastBossBox
                                                                : BoxRules::kBossBox);
                    } else {
                        RunRowChange();
                    }
                }
                view->gaugeTween =
                    gm_.GetScene().tweens().Fill(view->chapterRewardImage, 0, 1.0f).OnComplete([view] {
                        view->SetGaugePictures(0);
                    });
            });
        }
        view->gaugeTween = tween;
    }
    SetRewardText(gm_, step.labelIcon);

    if (isBossStage) BossDie();
    if (StageRules::ClearAdvancesStage(cleared, gm_.myInfo.bossFail)) gm_.myInfo.stage += 1;

    if (stageView) {
        for (const eng::Vec3& pos : stageView->clearEffectPos)
            if (eng::Object* fx = SceneServices::AddObj("clearEffect")) fx->SetPosition(pos);
    }
    if (gm_.myInfo.bossFail == 0) GrowHp();

    const bool bossButtonShown = stageView && stageView->bossFightBtn->activeSelf();
    if (gm_.myInfo.stage <= 50 && !bossButtonShown && (gm_.myInfo.stage < 6 || cleared % 5 == 0))
        board_.FieldSlotOpen();
    if (gm_.lastStage == gm_.myInfo.stage) ShowRebirthPanel();

    for (Cat* cat : board_.makeCats)
        if (cat && !cat->isMakeSlot) cat->CheckAttackRoutine();

    gm_.SaveMyInfo();
    rewards_.BigTextProc(TextManager::Instance ? TextManager::Instance->GetOther(30) : std::string());
}

void StageFlow::StageFail() {
    isFail = true;
    SafeMath::AddTo(enemiesHome, 1);
    if (stageView) stageView->ShowLostLine(SaveNotice::Compose(kStageLostRow, std::to_string(enemiesHome)));
    SceneServices::PlaySound("StageFail");
    gm_.GetScene().camera().Shake(0.5f, 0.3f);
    if (stageView) stageView->ShowFailFlash();
    DeactivateAllEnemies();
    fight_.aliveEnemies.clear();
}

void StageFlow::StageFailProc() {
    if (gm_.myInfo.rebirthCnt > 0) {
        failStreak = failStreakStage == gm_.myInfo.stage ? failStreak + 1 : 1;
        failStreakStage = gm_.myInfo.stage;
    }
    const auto outcome = StageRules::DecideFailure(gm_.myInfo.stage, isBossStage, gm_.myInfo.isFailStage,
                                                   [this] { return gm_.GetScene().random().Range(0, 10); });
    if (outcome.setFailStage) gm_.myInfo.isFailStage = 1;
    if (outcome.loseBoss) {
        gm_.myInfo.bossFail = 1;
        if (stageView) stageView->ShowBossFight(*this, true);
        if (stageDescs.size() > 4) stageDescs[4]->text->owner->SetActive(false);
        gm_.myInfo.stage -= 1;
    }
    // The advert gift panel offers the consolation gift (3) or the boss retry (4).
    failGiftOffer = outcome.giftPanelId;
    const bool giftPanel = offerFailGift && offerFailGift(failGiftOffer);
    // The third failure in a row of one stage after a rebirth: the player is told that the kinds
    // hitting a crowd get past a full wave (once per run of failures; after a gift offer, at the next).
    if (failStreak >= 3 && !crowdHintShown && (failGiftOffer == 0 || !giftPanel) && WarningPanel::Instance) {
        crowdHintShown = true;
        WarningPanel::Instance->SetInfo(WarningPanel::kCrowdHint);
    }
}

void StageFlow::BossFightBtnClick() {
    SceneServices::PlaySound("Button");
    gm_.StopRoutine(stageRoutine);
    gm_.StopRoutine(checkEnemyRoutine);
    if (stageView) stageView->ShowBossFight(*this, false);
    if (stageDescs.size() > 4) stageDescs[4]->text->owner->SetActive(true);
    DeactivateAllEnemies();
    gm_.myInfo.stage += 1;
    gm_.myInfo.bossFail = 0;
    StartStageRoutine();
}

void StageFlow::BossRetry() {
    gm_.myInfo.stage += 1;
    isHpBooster = true;
    gm_.myInfo.bossFail = 0;
    if (stageView) stageView->ShowBossFight(*this, false);
    if (stageDescs.size() > 4) stageDescs[4]->text->owner->SetActive(true);
    gm_.StopRoutine(stageRoutine);
    gm_.StopRoutine(checkEnemyRoutine);
    StartStageRoutine();
}

void StageFlow::BossDie() {
    SafeMath::AddTo(gm_.myInfo.makeCash, 4);
    SafeMath::AddTo(gm_.myInfo.dropCash, 1);
    SafeMath::AddTo(gm_.myInfo.bossDropCash, 20);
    gm_.myInfo.bossHpstr = gm_.bossHp.ToString();
    rewards_.CashTextProc(SafeMath::Mul(fight_.cashBoost ? 2 : 1, gm_.myInfo.bossDropCash));
    gm_.SetText();
    SetRewardText(gm_, 2);
}

void StageFlow::ChangeFightBossSign() {
    if (!stageView) return;
    const bool korean = TextManager::currentLanguage == static_cast<int>(Language::Korean);
    stageView->bossFightSignKorean->SetActive(korean);
    stageView->bossFightSignEnglish->SetActive(!korean);
}

void StageFlow::FadeInOutAnimation(eng::Image* image) {
    auto& tweens = gm_.GetScene().tweens();
    tweens.KillTweens(image->owner);
    image->color.a = 1;
    tweens.Fade(image, 0, 1.0f).Loops(-1, eng::LoopType::Yoyo);
}

// The stage loop on the game clock: releases and the watch, the pause, a leak, hit points at spawn,
// clears, failures, the lost boss, the boss-fight button and the boss retry.
#include <tuple>

#include "game/ads/ADGiftPanel.h"
#include "game/ads/Gifts.h"
#include "game/collection/Collection.h"
#include "game/collection/NewCatPanel.h"
#include "game/combat/Fight.h"
#include "game/localisation/TextManager.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/BoxRules.h"
#include "game/shop/Shop.h"
#include "game/stages/ChapterPanel.h"
#include "game/stages/ChapterSelectPanel.h"
#include "game/stages/StageFixture.h"
#include "game/stages/StageFlow.h"
#include "game/stages/StageRules.h"

namespace {

// Counts by the active flag over the whole enemy pool, not by the length of `aliveEnemies`, so a
// check for 0 means that nothing is left on the road whatever the list holds.
int ActiveEnemies(GameManager& gm) {
    int n = 0;
    for (Enemy* e : gm.fight().enemies) n += e->activeSelf() ? 1 : 0;
    return n;
}

}  // namespace

// The opening takes 0.2 + 1 + 1 = 2.2 s, so the first check falls just before a release is
// possible. The next 0.55 s is a little over one half-second interval and must bring exactly one
// enemy.
TEST_F(StageTest, ReleasesOneEnemyEveryHalfSecondAndPauseStopsTheClock) {
    PlayStage(3);  // first-run hook: 12 enemies
    // Opening: 0.2 s, then 1 s, then the announcement and another second before the first release.
    h.RunSeconds(2.2);
    EXPECT_EQ(ActiveEnemies(gm()), 0);
    h.RunSeconds(0.55);
    EXPECT_EQ(ActiveEnemies(gm()), 1);
    EXPECT_EQ(gm().stages().enemyCnt, 12);
    for (Enemy* e : gm().fight().aliveEnemies) EXPECT_EQ(e->maxHp, BigInt(20));

    GameManager::isStop = true;  // what an open panel holds every frame
    // Taken while the game is already paused. The checks below compare against this count, so they
    // don't depend on how many enemies the opening released.
    const int before = static_cast<int>(gm().fight().aliveEnemies.size());
    // The flag is set again before each frame, as an open panel would do, so all 120 frames run
    // paused.
    for (int i = 0; i < 120; ++i) {
        GameManager::isStop = true;
        h.RunFrames(1);
    }
    EXPECT_EQ(static_cast<int>(gm().fight().aliveEnemies.size()), before) << "no release while paused";
    GameManager::isStop = false;
    h.RunSeconds(0.55);
    // Exactly one more: the time spent paused must not be made up by a burst of releases.
    EXPECT_EQ(static_cast<int>(gm().fight().aliveEnemies.size()), before + 1);
    GameManager::isStop = false;
}

// A wave may only end once all its enemies have been released. If having no enemy alive were
// enough, a quick kill of the first one would clear the stage.
TEST_F(StageTest, KillingEarlyEnemiesDoesNotEndTheWaveBeforeItIsReleased) {
    PlayStage(4);  // 15 enemies
    // At 2.6 s the wave has barely begun: 15 enemies at one per half second need about 7 s after
    // the opening. The kill and the half second after it therefore fall well inside the release.
    h.RunSeconds(2.6);
    ASSERT_FALSE(gm().fight().aliveEnemies.empty());
    gm().fight().aliveEnemies.front()->Die();
    h.RunSeconds(0.5);
    EXPECT_EQ(info().stage, 4) << "the wave goes on until all 15 have appeared";
    EXPECT_TRUE(gm().stages().stageRoutine.IsRunning());
}

// `LeakOneEnemy` waits for the first enemy, puts it on the last road point and runs three frames,
// so the failure has already been handled when the first check runs.
TEST_F(StageTest, LeakStopsReleaseAndFirstFailureOffersTheConsolationGift) {
    PlayStage(7);
    LeakOneEnemy();
    EXPECT_TRUE(gm().stages().isFail);
    EXPECT_EQ(ActiveEnemies(gm()), 0);
    const int sounds = h.CountSound("StageFail");
    EXPECT_GE(sounds, 1);
    // As long as one release interval, so a release routine that was still alive would show a new
    // enemy here.
    h.RunSeconds(0.5);
    EXPECT_EQ(ActiveEnemies(gm()), 0) << "the release stops at once";
    EXPECT_EQ(info().isFailStage, 1);
    EXPECT_EQ(gm().stages().failGiftOffer, 3);
    EXPECT_EQ(info().stage, 7) << "the stage repeats";
    // The gift's panel holds the game until the player answers it.
    ASSERT_TRUE(gm().gifts().adGiftPanel->activeSelf());
    EXPECT_EQ(gm().gifts().adGiftPanel->id, 3);
    // Longer than the three-second wait before a replay. The road stays empty only because the
    // open panel holds the game.
    h.RunSeconds(5);
    EXPECT_EQ(ActiveEnemies(gm()), 0);
    // Declining the gift ends the pause, and only then can the wait before the replay run. The 8 s
    // limit below covers those three seconds, the 2.2 s opening and the first release.
    gm().gifts().adGiftPanel->CloseBtnClick();
    // Three seconds on the same stage starts again.
    ASSERT_TRUE(RunUntil([&] { return ActiveEnemies(gm()) > 0; }, 8));
    EXPECT_EQ(info().stage, 7);
}

// The counterpart of the leak on stage 7: on stage 3 a failure is neither recorded in
// `isFailStage` nor answered with a gift, and the stage number stays.
TEST_F(StageTest, EarlyFailureChangesNothingButTheReplay) {
    PlayStage(3);
    LeakOneEnemy();
    h.RunSeconds(0.5);
    EXPECT_EQ(info().isFailStage, 0);
    EXPECT_EQ(gm().stages().failGiftOffer, 0);
    EXPECT_EQ(info().stage, 3);
}

// Calls `StageFail` directly, with a second call in the middle of the fade. The second flash must
// start from alpha 1, not from what the first has left.
TEST_F(StageTest, FailFlashRestartsFromFullAlpha) {
    PlayStage(7);
    gm().stages().StageFail();
    h.RunSeconds(0.6);
    eng::Image* flash = gm().stages().stageView->stageFailImage;
    ASSERT_TRUE(flash->owner->activeSelf());
    EXPECT_LT(flash->color.a, 0.6f);
    gm().stages().StageFail();
    EXPECT_FLOAT_EQ(flash->color.a, 1.0f);
    // Counted from the second call. The flash must have ended and hidden its object by then, with
    // its alpha put back to 1.
    h.RunSeconds(1.1);
    EXPECT_FALSE(flash->owner->activeSelf());
    EXPECT_FLOAT_EQ(flash->color.a, 1.0f) << "reset for the next flash";
}

TEST_F(StageTest, HitPointsAtSpawnCarryTheRebirthFactors) {
    struct Case {
        int rebirthCnt;
        bool booster;
        int normal, boss;
    };
    // With the base values 20 and 200, one rebirth gives 20 * 4 = 80 and 200 * 5 = 1000, and two
    // give 160 and 2000. The booster leaves the normal enemy alone and cuts the boss to 70 %: 200
    // becomes 140 and 1000 becomes 700.
    for (const Case c : {Case{0, false, 20, 200}, Case{1, false, 80, 1000}, Case{2, false, 160, 2000},
                         Case{0, true, 20, 140}, Case{1, true, 80, 700}}) {
        // Set again for each case, so its factors are measured from the same base values.
        gm().enemyHp = 20;
        gm().bossHp = 200;
        PlayStage(9, c.rebirthCnt);
        ASSERT_TRUE(RunUntil([&] { return !gm().fight().aliveEnemies.empty(); }, 5));
        EXPECT_EQ(gm().fight().aliveEnemies.front()->maxHp, BigInt(c.normal)) << "rebirths " << c.rebirthCnt;
        // Set after the normal stage and just before the boss stage, because the boss's spawn uses
        // the flag up. The check below expects it to be false again.
        gm().stages().isHpBooster = c.booster;
        PlayStage(10, c.rebirthCnt);
        // Index 20 is the boss's place in the pool, after the places 0 to 19 that a full wave of
        // 20 can take.
        ASSERT_TRUE(RunUntil([&] { return gm().fight().enemies[20]->activeSelf(); }, 5));
        EXPECT_EQ(gm().fight().enemies[20]->maxHp, BigInt(c.boss))
            << "rebirths " << c.rebirthCnt << " retry " << c.booster;
        EXPECT_FALSE(gm().stages().isHpBooster) << "only one boss is weakened";
        // The factors go into `maxHp` at spawn only. Written back to `bossHp`, they would be
        // multiplied in again at the next boss.
        EXPECT_EQ(gm().bossHp, BigInt(200)) << "the factors are never stored";
    }
}

TEST_F(StageTest, ClearAdvancesGrowsHitPointsAndPaysTheGauge) {
    // Two fractions, the first for normal enemies and the second for bosses: 100 * 11 / 10 = 110
    // and 1000 * 13 / 10 = 1300.
    gm().hpIncrease = {11, 10, 13, 10};
    gm().enemyHp = 100;
    gm().bossHp = 1000;
    PlayStage(13);
    ClearCurrentStage();
    EXPECT_EQ(info().stage, 14);
    EXPECT_EQ(gm().enemyHp, BigInt(110));
    EXPECT_EQ(gm().bossHp, BigInt(1300));
    // The record keeps the hit points as decimal text, which must follow the grown numbers at the
    // same clear.
    EXPECT_EQ(info().enemyHpstr, "110");
    EXPECT_EQ(info().bossHpstr, "1300");
    // Read after the clear but before the gauge has filled, since the stars are paid only then.
    // The amount is that of stage 14, the stage just reached, not of the cleared stage 13.
    const int stars = info().star;
    h.RunSeconds(1.05);  // the gauge fills, then the stars are paid
    EXPECT_EQ(info().star, stars + StageRules::StarReward(14));
    h.RunSeconds(1.05);
    EXPECT_EQ(gm().stages().stageView->rewardBackImage->picture, gm().stages().stageView->rewardSprites[1])
        << "box gauge";
}

TEST_F(StageTest, LostBossSendsBackOneStageUntilTheBossFightButton) {
    // Growth by doubling makes a wrongly granted step obvious: 20 would become 40 and 200 would
    // become 400.
    gm().hpIncrease = {2, 1, 2, 1};
    gm().enemyHp = 20;
    gm().bossHp = 200;
    PlayStage(10);
    LeakOneEnemy();
    h.RunSeconds(0.5);
    EXPECT_EQ(info().bossFail, 1);
    EXPECT_EQ(info().isFailStage, 1);
    EXPECT_EQ(info().stage, 9);
    EXPECT_EQ(gm().stages().failGiftOffer, 4) << "the first loss always offers the retry";
    ASSERT_TRUE(gm().gifts().adGiftPanel->activeSelf());
    EXPECT_EQ(gm().gifts().adGiftPanel->id, 4);
    gm().gifts().adGiftPanel->CloseBtnClick();  // declined
    EXPECT_TRUE(gm().stages().stageView->bossFightBtn->activeSelf());
    EXPECT_TRUE(gm().stages().stageView->bosslightImage->owner->activeSelf());
    // A row shows five stages and its last place, index 4, belongs to the boss. While the boss
    // fight is owed, the button is shown and this text is hidden.
    EXPECT_FALSE(gm().stages().stageDescs[4]->text->owner->activeSelf());

    // Stage 9 is played again, and clearing it leaves the game on 9 without growth.
    ASSERT_TRUE(RunUntil([&] { return !gm().fight().aliveEnemies.empty(); }, 8));
    // With `bossFail` set, a clear of stage 9 must not lead back to the boss. The player stays on
    // 9 until the button is pressed, and replaying it doesn't make the enemies stronger.
    ClearCurrentStage();
    EXPECT_EQ(info().stage, 9);
    EXPECT_EQ(gm().enemyHp, BigInt(20));
    EXPECT_EQ(gm().bossHp, BigInt(200));
    EXPECT_EQ(info().isFailStage, 0) << "a clear resets the failure";

    // The button moves the game to stage 10 and clears `bossFail`, so the row gets its boss text
    // back. Unlike `BossRetry`, it leaves the boss at full strength.
    h.Tap(gm().stages().stageView->bossFightBtn);
    EXPECT_EQ(info().stage, 10);
    EXPECT_EQ(info().bossFail, 0);
    EXPECT_FALSE(gm().stages().stageView->bossFightBtn->activeSelf());
    EXPECT_TRUE(gm().stages().stageDescs[4]->text->owner->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return gm().fight().enemies[20]->activeSelf(); }, 5));
    EXPECT_EQ(gm().fight().enemies[20]->maxHp, BigInt(200)) << "the button fights the full boss";
}

TEST_F(StageTest, RepeatedBossLossKeepsTheButtonAndBossRetryWeakensTheBoss) {
    gm().bossHp = 1000;
    info().isFailStage = 1;  // lost before, no clear since
    PlayStage(15);
    LeakOneEnemy();
    h.RunSeconds(0.5);
    EXPECT_EQ(info().bossFail, 1);
    EXPECT_EQ(info().stage, 14);
    EXPECT_EQ(info().isFailStage, 1);
    // After an earlier loss the offer may or may not come, so both values are accepted. What must
    // hold is that the panel is open exactly when the offer is 4.
    EXPECT_TRUE(gm().stages().failGiftOffer == 0 || gm().stages().failGiftOffer == 4);
    EXPECT_EQ(gm().gifts().adGiftPanel->activeSelf(), gm().stages().failGiftOffer == 4);
    // An open panel would hold the game, and the boss awaited below would never appear.
    if (gm().gifts().adGiftPanel->activeSelf()) gm().gifts().adGiftPanel->SetActive(false);

    // Called directly, so the test runs the same way whether or not the offer came. The boss then
    // has 70 % of 1000, which is 700.
    gm().stages().BossRetry();
    EXPECT_EQ(info().stage, 15);
    EXPECT_EQ(info().bossFail, 0);
    EXPECT_FALSE(gm().stages().stageView->bossFightBtn->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return gm().fight().enemies[20]->activeSelf(); }, 5));
    EXPECT_EQ(gm().fight().enemies[20]->maxHp, BigInt(700));
}

TEST_F(StageTest, TheBossRetryOfferSaysWhatItsAdvertGives) {
    ADGiftPanel* panel = gm().gifts().adGiftPanel;
    // The retry offer comes twice with another offer in between, so the texts must switch in both
    // directions and not just be right on the first opening.
    for (const auto& [offer, retry] : {std::pair{4, true}, std::pair{0, false}, std::pair{4, true}}) {
        panel->id = offer;
        panel->SetActive(true);
        h.RunFrames(1);
        EXPECT_EQ(panel->retryText->owner->activeSelf(), retry) << "offer " << offer;
        EXPECT_EQ(panel->cntText->owner->activeSelf(), !retry) << "offer " << offer;
        if (retry) EXPECT_EQ(panel->retryText->GetText(), "The boss comes back with 70 % of its hit points.");
        panel->SetActive(false);
        h.RunFrames(1);
    }
}

TEST_F(StageTest, BossClearPaysRaisesPricesAndRollsTheNextRow) {
    // The first chapter ends at 50, so stage 20 is an ordinary boss stage and gives the boss box,
    // not the chapter box.
    gm().chapterFirstStages = {50, 100};
    info().unlockedTypeCnt = 4;
    info().makeCash = 8;
    info().dropCash = 2;
    info().bossDropCash = 50;
    const int cash = info().cash;
    PlayStage(20);
    ClearCurrentStage();
    EXPECT_EQ(info().stage, 21);
    EXPECT_EQ(info().makeCash, 12);
    EXPECT_EQ(info().dropCash, 3);
    EXPECT_EQ(info().bossDropCash, 70);
    h.RunSeconds(1.2);
    // The prices are raised before the reward is paid: the player gets 70, not the 50 that was set
    // when the stage began.
    EXPECT_EQ(info().cash, cash + 70) << "the boss pays its raised reward through the cash counter";
    EXPECT_EQ(info().bossBoxCnt, 1);
    EXPECT_TRUE(gm().shop().boxOpenPanel->activeSelf()) << "the boss box opens";
    EXPECT_EQ(gm().shop().boxOpenPanel->boxid, 4);
    EXPECT_EQ(info().rowChange, 1) << "the next row is owed to the box's closing";
    EXPECT_EQ(info().stageDescs, (std::vector<int>{0, 0, 0, 0, 0})) << "the row waits for the box";
    // Closing the box screen is what rolls the row, so `rowChange` drops to 0 and `stageDescs` is
    // filled only after this call.
    OpenBoxToTheEnd();
    EXPECT_EQ(info().bossBoxCnt, 0);
    EXPECT_EQ(info().rowChange, 0);
    EXPECT_EQ(info().stageDescs, (std::vector<int>{1, 0, 0, 0, 1})) << "stage 21's row";
    EXPECT_EQ(gm().stages().stageDescs[0]->stage, 21);
    EXPECT_EQ(gm().stages().stageDescs[4]->stage, 25);
    // The first entry of the new row is 1 and stage 21 is the first of its five stages, so that
    // entry decides the enemy type.
    EXPECT_EQ(gm().fight().enemyType, 1) << "stage 21 is a fire stage";
    EXPECT_EQ(gm().stages().stageDescs[0]->image->color, eng::Color::White());
    // Only the current stage is drawn in white; the one after it is grey.
    EXPECT_EQ(gm().stages().stageDescs[1]->image->color, gm().greyColor);
}

TEST_F(StageTest, ChapterEndOpensTheChapterPanelAndChangesTheMap) {
    gm().chapterFirstStages = {50, 100};
    // Cats on a make slot and a field slot keep their slot ids on the new map.
    Cat* waiting = Place(0, 2, 3);
    Cat* fighting = Place(0, 3, 15);
    PlayStage(50);
    // Must be asked before the clear, while the stage is still 50, the end of the first chapter.
    ASSERT_TRUE(gm().stages().CheckLastStage());
    ClearCurrentStage();
    h.RunSeconds(1.2);
    EXPECT_EQ(info().lastBossBoxCnt, 1);
    EXPECT_EQ(gm().shop().boxOpenPanel->boxid, 5) << "the chapter box opens first";
    EXPECT_FALSE(gm().stages().chapterPanel->activeSelf());
    OpenBoxToTheEnd();
    EXPECT_EQ(info().lastBossBoxCnt, 0);
    EXPECT_TRUE(gm().stages().chapterPanel->activeSelf());
    // Marks the chapter change as pending while the screen scrolls. `chapter` itself becomes 1
    // only during the wait below, which also takes this flag back to 0.
    EXPECT_EQ(info().chapterChange, 1);
    EXPECT_TRUE(GameManager::isStop) << "the chapter screen pauses the game";
    h.RunSeconds(2.2);  // the scroll, then a second
    EXPECT_EQ(info().chapter, 1);
    EXPECT_EQ(info().chapterChange, 0);
    EXPECT_EQ(waiting->slotID, 3);
    EXPECT_EQ(fighting->slotID, 15);
    EXPECT_EQ(fighting->catSlot, Slot(15));
    // The slot keeps its id but may lie elsewhere on the new map, so the cat must have been moved
    // along with it.
    EXPECT_EQ(fighting->GetPosition().xy(), Slot(15)->GetPosition().xy());
    // Each entry names its stages in the player's language.
    EXPECT_EQ(gm().stages().chapterPanel->chapterSelectPanels[0]->stageText->GetText(), "Stages 1–50");
    TextManager::Instance->LoadText(static_cast<int>(Language::Korean));
    gm().stages().chapterPanel->chapterSelectPanels[1]->TextSet();
    EXPECT_EQ(gm().stages().chapterPanel->chapterSelectPanels[1]->stageText->GetText(), "스테이지 51~75");
    TextManager::Instance->LoadText(static_cast<int>(Language::English));
    // The current chapter's entry closes the screen.
    gm().stages().chapterPanel->chapterSelectPanels[1]->PointerDown();
    EXPECT_FALSE(gm().stages().chapterPanel->activeSelf());
    // The panel holds the pause frame by frame, so the flag is checked one frame after closing.
    h.RunFrames(1);
    EXPECT_FALSE(GameManager::isStop);
}

TEST_F(StageTest, WavesSplitBetweenTheRoadsInBlocksOfFive) {
    struct Case {
        int chapter;
        bool hasAlternative;
    };
    for (const Case c : {Case{0, false}, Case{3, true}}) {
        info().chapter = c.chapter;
        // Loads the roads of the chapter set above. It has to run before the wave starts, because
        // enemies take their road from these lists.
        gm().stages().ChangeMap();
        ASSERT_EQ(gm().fight().moveListAlt.empty(), !c.hasAlternative) << "chapter " << c.chapter;
        gm().stages().enemyCnt = 20;
        PlayStage(7);
        ASSERT_TRUE(RunUntil([&] { return gm().fight().aliveEnemies.size() >= 10; }, 10))
            << gm().fight().aliveEnemies.size() << " in play, enemyCnt " << gm().stages().enemyCnt << " fail "
            << gm().stages().isFail;
        // The second condition keeps a map with one road from ever counting as using the other
        // one.
        auto onAlt = [&](int i) {
            return gm().fight().enemies[i]->moveList == gm().fight().moveListAlt && c.hasAlternative;
        };
        for (int i = 0; i < 10; ++i) {
            if (!c.hasAlternative) {
                EXPECT_EQ(gm().fight().enemies[i]->moveList, gm().fight().moveList) << "enemy " << i;
                continue;
            }
            // `i / 5 * 5` rounds down to the first enemy of the block: for enemy 7 it gives 5, so
            // 5 to 9 are all compared with 5.
            EXPECT_EQ(onAlt(i), onAlt(i / 5 * 5)) << "enemy " << i << " leaves its block of five";
            if (i >= 5) {
                // Compares the same place in the two blocks, for example enemy 7 with enemy 2.
                // Which road comes first is left open.
                EXPECT_NE(onAlt(i), onAlt(i - 5)) << "the second five take the other road";
            }
        }
    }
}

TEST_F(StageTest, BossFightSignFollowsTheLanguage) {
    info().bossFail = 1;
    gm().stages().stageView->ShowBossFight(gm().stages(), true);
    const int before = TextManager::currentLanguage;
    for (const auto& [language, korean] :
         {std::pair{Language::Korean, true}, std::pair{Language::English, false}}) {
        // Sets the language number and raises the event by hand, so the signs are tested without
        // loading any texts.
        TextManager::currentLanguage = static_cast<int>(language);
        TextManager::UpdateTextFont.Raise();  // what every language load raises
        EXPECT_EQ(gm().stages().stageView->bossFightSignKorean->activeSelf(), korean);
        EXPECT_EQ(gm().stages().stageView->bossFightSignEnglish->activeSelf(), !korean);
    }
    // The language is static and outlives this fixture, so it is put back for the tests that
    // follow.
    TextManager::currentLanguage = before;
}

TEST_F(StageTest, FirstRunHooksUnlockKindsOnceAndAnnounceThemWithACopy) {
    // Replaces the four kinds the fixture deploys. With them already in, the hooks would have
    // nothing to announce.
    info().selectCats = {0};
    NewCatPanel* panel = gm().collection().newCatPanel;
    ASSERT_NE(panel, nullptr);
    // Each entry holds the stage, the kind it unlocks and whether an announcement is due. Stage 6
    // comes twice: the second time its kind is already deployed, so neither panel nor copy may
    // follow.
    for (const auto& [stage, kind, announced] :
         {std::tuple{3, 4, true}, std::tuple{4, 8, true}, std::tuple{6, 12, true}, std::tuple{6, 12, false}}) {
        const int copies = info().cardDatas[kind].curCnt;
        PlayStage(stage);
        h.RunFrames(1);
        EXPECT_EQ(std::count(info().selectCats.begin(), info().selectCats.end(), kind), 1) << "stage " << stage;
        EXPECT_EQ(panel->activeSelf(), announced) << "stage " << stage;
        EXPECT_EQ(info().cardDatas[kind].curCnt, copies + (announced ? 1 : 0)) << "stage " << stage;
        if (announced) {
            EXPECT_EQ(panel->id, kind);
            EXPECT_TRUE(GameManager::isStop) << "the announcement pauses the stage";
            // Closed before the next pass, or the panel would still be open when the repeated
            // stage 6 expects none.
            panel->SetActive(false);
        }
    }
    EXPECT_EQ(info().selectCats, (std::vector<int>{0, 4, 8, 12}));

    const int copies = info().cardDatas[16].curCnt;
    const int badge = info().newCnt[5];
    PlayStage(201);
    h.RunFrames(1);
    EXPECT_EQ(info().unlockedTypeCnt, 5);
    EXPECT_EQ(info().tutorial, 20);
    EXPECT_EQ(info().cardDatas[16].curCnt, copies + 2) << "one copy with the unlock, one with the announcement";
    EXPECT_EQ(info().newCnt[5], badge + 1) << "the electric section counts its new card once";
    EXPECT_TRUE(panel->activeSelf());
    // Unlocking the fifth type gives cards only; the player's choice of deployed kinds stays as it
    // was.
    EXPECT_EQ(info().selectCats, (std::vector<int>{0, 4, 8, 12})) << "the electric kind is not deployed";
    panel->SetActive(false);
    PlayStage(201);  // a replay of the stage gives nothing more
    h.RunFrames(1);
    EXPECT_EQ(info().cardDatas[16].curCnt, copies + 2);
    EXPECT_FALSE(panel->activeSelf());

    // Back to one kind, so a hook that still fired after a rebirth would show up as an added 4.
    info().selectCats = {0};
    PlayStage(3, 1);  // after a rebirth the first-run hooks are over
    h.RunFrames(1);
    EXPECT_EQ(info().selectCats, (std::vector<int>{0}));
}

TEST_F(StageTest, ANewKindsAnnouncementWaitsForTheBoxOnTheBoxScreen) {
    info().selectCats = {0};
    info().bossBoxCnt = 1;
    // Puts the box screen up before the stage starts, so the announcement finds it in the way.
    gm().shop().boxOpenPanel->SetBoxID(BoxRules::kBossBox);  // the boss box, not yet tapped
    h.RunFrames(1);
    const int copies = info().cardDatas[4].curCnt;
    PlayStage(3);
    h.RunSeconds(1);
    EXPECT_EQ(info().cardDatas[4].curCnt, copies + 1) << "the copy is granted at once";
    EXPECT_FALSE(gm().collection().newCatPanel->activeSelf()) << "the box comes first";
    gm().shop().boxOpenPanel->XBtnClick();
    // Waits in real time, not on the game clock. The announcement held back by the box must then
    // open by itself, without granting its copy a second time.
    h.RunRealSeconds(0.5);
    EXPECT_FALSE(gm().shop().boxOpenPanel->activeSelf());
    EXPECT_TRUE(gm().collection().newCatPanel->activeSelf());
    EXPECT_EQ(gm().collection().newCatPanel->id, 4);
    EXPECT_EQ(info().cardDatas[4].curCnt, copies + 1) << "one copy only";
}

TEST_F(StageTest, AClearRightAfterAnotherKeepsItsGaugeReward) {
    info().stage = 3;
    // Set by hand because the test never calls `PlayStage`; it clears stages without running the
    // loop.
    gm().stages().isBossStage = false;
    const int stars = info().star;
    gm().stages().StageClearBtnClick();  // the developer control: clears at once
    gm().stages().StageClearBtnClick();  // stage 4, before the gauge of stage 3 has filled
    // The second clear must pay at once what the first still owes. The amount belongs to stage 4,
    // which the first clear reached.
    EXPECT_EQ(info().star, stars + StageRules::StarReward(4)) << "the stars of stage 3 are paid";
    h.RunSeconds(2.5);
    // Still the same total after both gauges have had time to run: the stars are not paid twice,
    // and reaching stage 5 adds none.
    EXPECT_EQ(info().star, stars + StageRules::StarReward(4));
    EXPECT_EQ(info().stage, 5);
}

TEST_F(StageTest, ArrivingAtTheLastStageGivesNoBoxAndKeepsTheRow) {
    gm().chapterFirstStages = {50, 100};
    gm().lastStage = 101;  // the boss of stage 100 ends the last chapter
    info().chapter = 1;
    // Five different values, so any new roll of the row would be noticed.
    info().stageDescs = {1, 2, 3, 4, 5};
    const int boxes = info().bossBoxCnt, chapterBoxes = info().lastBossBoxCnt;
    PlayStage(100);
    // Stage 100 also counts as a chapter end, which would normally bring a chapter box and the
    // chapter screen. Reaching `lastStage` has to take precedence over that.
    ASSERT_TRUE(gm().stages().CheckLastStage());
    ClearCurrentStage();
    EXPECT_EQ(info().stage, 101);
    h.RunSeconds(2.2);  // the gauge fills, then empties
    EXPECT_EQ(info().lastBossBoxCnt, chapterBoxes) << "no chapter box on the way to the rebirth";
    EXPECT_EQ(info().bossBoxCnt, boxes);
    EXPECT_FALSE(gm().stages().chapterPanel->activeSelf()) << "no chapter after the last one";
    EXPECT_EQ(info().chapter, 1);
    EXPECT_EQ(info().stageDescs, (std::vector<int>{1, 2, 3, 4, 5})) << "no new row is rolled";
    // The gauge still runs its course without a box to give: it ends empty and shows the first
    // reward picture.
    EXPECT_FLOAT_EQ(gm().stages().stageView->chapterRewardImage->fillAmount, 0.0f);
    EXPECT_EQ(gm().stages().stageView->rewardBackImage->picture, gm().stages().stageView->rewardSprites[0]);
}

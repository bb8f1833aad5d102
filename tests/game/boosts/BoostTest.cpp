// The boosts: banking time by advert, the tick, the effects and their ends, the game speed.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "game/ads/AdSystem.h"
#include "game/ads/HouseAd.h"
#include "game/boosts/SettingPanel.h"
#include "game/board/Board.h"
#include "game/board/BoardFixture.h"
#include "game/boosts/BoostBtn.h"
#include "game/boosts/BoostPanel.h"
#include "game/boosts/Boosts.h"
#include "game/combat/Fight.h"
#include "game/spine/SpineTestUtil.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PanelStack.h"

namespace {

// A player past the first stages, with `times` banked on the four boosts.
purr::HarnessOptions Banked(std::vector<int> times, int fastSetting = 1) {
    purr::HarnessOptions o;
    // The lambda runs after this function has returned, when the harness sets up its record
    // directory, so it captures the times and the setting by value.
    o.prepare = [times, fastSetting](const std::filesystem::path& dir) {
        MyInfo info = purr::SettledRecord();
        info.boostTimes = times;
        info.fastGameSettingsValue = fastSetting;
        purr::WriteRecord(dir, info);
    };
    return o;
}

class BoostTest : public BoardTest {
  protected:
    explicit BoostTest(std::vector<int> times = {0, 0, 0, 0}, int fastSetting = 1)
        : BoardTest(Banked(std::move(times), fastSetting)) {}
    // `n` wall-clock seconds, each with a second of play.
    void WallSeconds(int n) {
        for (int i = 0; i < n; ++i) {
            h.wallClock().AdvanceSeconds(1);
            h.RunRealSeconds(1);
        }
    }
    float TimeScale() { return h.scene().clock().timeScale; }
    BoostPanel& Panel() { return *gm().boosts().boostPanel; }
};

// The limit of 2700 s is the hour less one reward of 900 s. At 2700 the advert still fits exactly
// and gives 3600, while at 2701 the button is dead and the bank stays as it was.
TEST_F(BoostTest, AnAdvertBanksFifteenMinutesUpToAnHourWhileAtMost45MinutesAreBanked) {
    struct Case {
        int banked;
        bool usable;
        int after;  // once the advert was watched
    };
    for (Case c : {Case{0, true, 900}, Case{2699, true, 3599}, Case{2700, true, 3600}, Case{2701, false, 2701},
                   Case{3600, false, 3600}}) {
        info().boostTimes[0] = c.banked;
        // The advert count is reset each round, so the check below reads 1 or 0 for this case
        // alone.
        info().adCnt = 0;
        gm().BoostBtnClick(0);
        h.RunSeconds(0.5);
        ASSERT_TRUE(Panel().activeSelf());
        EXPECT_EQ(Panel().adBtn->interactable, c.usable) << c.banked;
        // The tap is made in the refused cases too: a button that is not interactable must start
        // no advert.
        h.Tap(Panel().adBtn);
        EXPECT_EQ(AdSystem::Instance->houseAd->IsShowing(), c.usable) << c.banked;
        // The wait covers the advert's run and its reward. The wall clock is left alone, so no
        // banked second is used and the expected sums stay exact.
        h.RunRealSeconds(5.2);
        EXPECT_EQ(info().boostTimes[0], c.after) << c.banked;
        EXPECT_EQ(info().adCnt, c.usable ? 1 : 0) << c.banked;
        Panel().Close();
        h.RunSeconds(0.6);
    }
    // A reward that would pass the hour stops at it.
    info().boostTimes[1] = 3000;
    // GetBoost is called directly because the button would refuse at 3000. This reaches the cap
    // inside the reward itself: 3000 + 900 = 3900 is cut to 3600.
    Panel().ID = 1;
    Panel().GetBoost();
    EXPECT_EQ(info().boostTimes[1], 3600);
}

class RunningBoost : public BoostTest {
  protected:
    RunningBoost() : BoostTest({2705, 0, 0, 0}) {}
};

// The boost keeps ticking while the game's own five-second advert plays; an advert started with
// exactly 45 minutes banked still fills it to the hour.
TEST_F(RunningBoost, AnAdvertAtExactly45MinutesFillsToTheHourWhateverTickedMeanwhile) {
    int atReward = -1;
    const int subscription = BoostPanel::OnGetBooster.Subscribe([&](int id) {
        if (id == 0) atReward = info().boostTimes[0];
    });
    for (int i = 0; i < 20 && info().boostTimes[0] > 2700; ++i) WallSeconds(1);
    ASSERT_EQ(info().boostTimes[0], 2700);
    gm().BoostBtnClick(0);
    h.RunFrames(1);
    ASSERT_TRUE(Panel().adBtn->interactable);
    h.Tap(Panel().adBtn);
    ASSERT_TRUE(AdSystem::Instance->houseAd->IsShowing());
    WallSeconds(6);
    BoostPanel::OnGetBooster.Unsubscribe(subscription);
    EXPECT_EQ(atReward, BoostPanel::kMostSeconds);
}

// Both settings start at 0, and the reward for boosts 2 and 3 must leave both at 1. Otherwise a
// player could bank time for an effect that stays switched off.
TEST_F(BoostTest, AnAdvertForTheFastOrMergeBoostTurnsItsSettingBackOn) {
    info().fastGameSettingsValue = 0;
    info().autoMerge = 0;
    for (int id : {2, 3}) {
        Panel().ID = id;
        Panel().GetBoost();
    }
    EXPECT_EQ(info().fastGameSettingsValue, 1);
    EXPECT_EQ(info().autoMerge, 1);
}

TEST_F(BoostTest, BeforeStageFourWithoutARebirthTheButtonsOpenNothing) {
    info().stage = 3;
    h.ClearSounds();
    h.Tap(gm().panelStack().mainScreen->boostBtns[1]);
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_EQ(h.CountSound("Button"), 0);
    info().stage = 4;
    h.Tap(gm().panelStack().mainScreen->boostBtns[1]);
    EXPECT_TRUE(Panel().activeSelf());
    EXPECT_EQ(Panel().ID, 1);
}

class BankedBoost : public BoostTest {
  protected:
    BankedBoost() : BoostTest({600, 0, 0, 0}) {}
};

// Boost time runs only while the game runs: closed with ten minutes banked and opened a day later,
// the boost has lost at most the second of the first tick.
TEST_F(BankedBoost, TheTimeTheGameWasClosedDoesNotDrainABoost) {
    WallSeconds(1);
    const int banked = info().boostTimes[0];
    ASSERT_GT(banked, 590);
    h.Quit();
    h.wallClock().AdvanceSeconds(86400);
    h.Launch();
    WallSeconds(1);
    EXPECT_GE(info().boostTimes[0], banked - 1);
    EXPECT_LE(info().boostTimes[0], banked);
}

// Hours are shown even when zero and each part has two digits, so 61 s reads as 0 h, 1 min, 1 s.
TEST(BoostLabel, HoursMinutesAndSeconds) {
    EXPECT_EQ(BoostBtn::TimeText(3599), "00:59:59");
    EXPECT_EQ(BoostBtn::TimeText(3600), "01:00:00");
    EXPECT_EQ(BoostBtn::TimeText(61), "00:01:01");
}

class CashBoostTick : public BoostTest {
  protected:
    // The first frame's tick takes the first second (as after any pause): 3 are left.
    CashBoostTick() : BoostTest({4, 0, 0, 0}) {}
};

TEST_F(CashBoostTick, TimeRunsDownOnlyWhileBankedAndTheEffectEndsWithIt) {
    BoostBtn* button = nullptr;
    for (auto* c : gm().panelStack().mainScreen->boostBtns[0]->owner->GetChildren())
        if (auto* b = dynamic_cast<BoostBtn*>(c)) button = b;
    ASSERT_TRUE(button);
    EXPECT_TRUE(gm().fight().cashBoost);
    EXPECT_EQ(button->timerText->GetText(), "00:00:03");
    h.RunRealSeconds(3);  // the wall clock stands still: nothing is used
    EXPECT_EQ(info().boostTimes[0], 3);
    WallSeconds(1);
    EXPECT_EQ(info().boostTimes[0], 2);
    // The clock set back an hour: still one second a second.
    h.wallClock().AdvanceSeconds(-3600);
    h.RunRealSeconds(1);
    EXPECT_EQ(info().boostTimes[0], 1);
    EXPECT_TRUE(gm().fight().cashBoost);
    WallSeconds(3);
    EXPECT_EQ(info().boostTimes[0], 0);
    EXPECT_FALSE(gm().fight().cashBoost);
    EXPECT_FALSE(button->timerText->owner->activeSelf());
}

class FastBoost : public BoostTest {
  protected:
    FastBoost() : BoostTest({0, 0, 4, 0}, /*fastSetting=*/0) {}
};

TEST_F(FastBoost, TheSettingDecidesTheSpeedTheTimerRunsAnywayAndItsEndIsAnnouncedOnce) {
    EXPECT_FLOAT_EQ(TimeScale(), 1);  // the setting is off
    WallSeconds(1);
    EXPECT_EQ(info().boostTimes[2], 2);
    gm().SettingBtnClick();
    h.RunRealSeconds(0.5);
    h.Tap(gm().panelStack().settingPanel->fastOnOffBtn->owner);
    EXPECT_EQ(info().fastGameSettingsValue, 1);
    h.RunRealSeconds(1.0);  // the speed follows within a second
    EXPECT_FLOAT_EQ(TimeScale(), 2);
    EXPECT_FLOAT_EQ(h.scene().clock().fixedDeltaTime, 0.04f);
    int offs = 0;
    const int sub = BoostBtn::OnBoostTimeOff.Subscribe([&] { ++offs; });
    WallSeconds(2);
    EXPECT_EQ(info().boostTimes[2], 0);
    EXPECT_EQ(offs, 1);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_FLOAT_EQ(h.scene().clock().fixedDeltaTime, 0.02f);
    EXPECT_EQ(gm().panelStack().settingPanel->fastOnOffBtn->picture, SettingPanel::offSprite);
    WallSeconds(2);
    EXPECT_EQ(offs, 1);
    BoostBtn::OnBoostTimeOff.Unsubscribe(sub);
}

class SpeedBoost : public BoostTest {
  protected:
    SpeedBoost() : BoostTest({0, 0, 0, 0}) {}
};

TEST_F(SpeedBoost, AFieldCatShootsTwiceAsOftenAndKeepsTheRateUntilItsRoutineRestarts) {
    Cat* cat = Place(0, 1, 15);  // the normal fire cat: 0.6 attacks a second
    Spawn(0, {cat->GetPosition().x + 0.5f, cat->GetPosition().y}, BigInt::FromString("1000000000").value());
    auto shotsIn = [&](int seconds) {
        h.ClearSounds();
        WallSeconds(seconds);
        return h.CountSound("Attack");
    };
    const int plain = shotsIn(10);
    info().boostTimes[1] = 12;
    Panel().ID = 1;
    BoostPanel::OnGetBooster.Raise(1);  // as after an advert
    const int boosted = shotsIn(10);
    EXPECT_NEAR(plain, 6, 1);
    EXPECT_GE(boosted, 2 * plain - 1) << "plain " << plain;
    WallSeconds(3);
    EXPECT_FALSE(gm().fight().speedBoost);
    EXPECT_FLOAT_EQ(cat->attackRoutineInterval, 1.0f / 1.2f);  // still the doubled rate
}

class MergeBoost : public BoostTest {
  protected:
    MergeBoost() : BoostTest({0, 0, 0, 0}) {}
};

TEST_F(MergeBoost, EqualCatsOnTheMakeSlotsMergeOnceTheBoostRunsButFieldCatsNever) {
    info().autoMerge = 1;
    Cat* a = Place(4, 2, 0);
    Cat* b = Place(4, 2, 1);
    Cat* field = Place(4, 2, 15);
    WallSeconds(2);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
    info().boostTimes[3] = 30;
    BoostPanel::OnGetBooster.Raise(3);
    WallSeconds(2);
    EXPECT_TRUE(gm().board().autoMerge);
    std::vector<int> grades;  // a merge rises one grade, or two with the merge luck
    for (CatSlot* s : gm().board().makeSlots)
        if (s->cat) grades.push_back(s->cat->grade);
    ASSERT_EQ(grades.size(), 1u);
    EXPECT_GE(grades[0], 3);
    EXPECT_TRUE(field->activeSelf());
    EXPECT_EQ(field->grade, 2);
}

}  // namespace

// The return check: the offline bonus by hours away, the day change, the midnight call, a clock set
// back, and the one-second clock that keeps the log-out time.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/Scene.h"
#include "game/ads/ReconnectionPanel.h"
#include "game/ads/Gifts.h"
#include "game/core/OfflineBonus.h"
#include "game/spine/SpineTestUtil.h"
#include "harness/Harness.h"

namespace purr {
namespace {

constexpr eng::DateTime kNow{2024, 3, 10, 12, 0, 0, 0};

TEST(OfflineBonus, HoursAwayAndTheAmountTable) {
    struct Case {
        double seconds;
        int kind;
        int makeCash;
        int amount;
    };
    const Case cases[] = {
        {59 * 60, 1, 8, 0},              // under an hour: nothing
        {-5 * 3600.0, 1, 8, 0},          // the clock was set back: nothing
        {3 * 3600 + 600, 1, 8, 60},      // 3 h 10 min of stars
        {3 * 3600 + 600, 0, 8, 480},     // ... of cash
        {3 * 3600 + 600, 2, 8, 3},       // ... of diamonds
        {10 * 3600, 0, 8, 1600},         // ten hours is the last step
        {15 * 3600, 0, 8, 1600},         // 15 h: makeCash × 200
        {15 * 3600, 1, 8, 200},
        {15 * 3600, 2, 8, 10},
        {25 * 3600, 1, 8, 200},          // a day and more pays the capped bonus, never the 1 h one
        {30 * 24 * 3600.0, 2, 8, 10},
        {15 * 3600, 0, 2000000000, 2147483647},  // cash never wraps round
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfflineBonus::Amount(OfflineBonus::CountedHours(c.seconds), c.kind, c.makeCash), c.amount)
            << c.seconds << " s, kind " << c.kind;
}

// The free box's sold flag: only the day change opens it again, so it tells whether one ran.
int& FreeBoxSold(Harness& h) { return h.record().dayShopDatas[4].isSell; }

// A settled player who left at `logOut`, launched at kNow.
HarnessOptions LeftAt(eng::DateTime logOut, eng::DateTime start = kNow) {
    HarnessOptions o;
    o.start = start;
    o.prepare = [logOut](const std::filesystem::path& dir) {
        MyInfo info = SettledRecord();
        info.makeCash = 8;
        info.dayShopDatas[4].isSell = 1;
        info.logOutTimes = {logOut.year, logOut.month, logOut.day, logOut.hour, logOut.minute, logOut.second};
        WriteRecord(dir, info);
    };
    return o;
}

TEST(ReturnCheck, TheBonusPanelOffersTheTableAmountASecondAfterTheStart) {
    struct Case {
        eng::DateTime logOut;
        int hours;  // 0: no panel
    };
    const Case cases[] = {
        {{2024, 3, 10, 11, 1, 0, 0}, 0},   // 59 minutes
        {{2024, 3, 10, 8, 50, 0, 0}, 3},   // 3 h 10 min
        {{2024, 3, 9, 21, 0, 0, 0}, 15},
        {{2024, 3, 9, 11, 0, 0, 0}, 23},   // 25 h: capped
        {{2024, 3, 10, 17, 0, 0, 0}, 0},   // left "later" than now: the clock was set back
    };
    for (const Case& c : cases) {
        Harness h(LeftAt(c.logOut));
        h.RunRealSeconds(0.9);
        auto* panel = h.gm().gifts().reconnectionPanel;
        EXPECT_FALSE(panel->activeSelf());
        h.RunRealSeconds(0.2);
        EXPECT_EQ(panel->activeSelf(), c.hours > 0) << c.logOut.day << " " << c.logOut.hour;
        if (c.hours > 0) {
            EXPECT_EQ(panel->cnt, OfflineBonus::Amount(c.hours, panel->id, 8));
        }
        EXPECT_EQ(FreeBoxSold(h), c.logOut.day != kNow.day ? 0 : 1);
        // The running clock now keeps the log-out time, counting on from the real time.
        h.RunRealSeconds(3);
        EXPECT_EQ(h.record().logOutTimes, (std::vector<int>{2024, 3, 10, 12, 0, 3}));
    }
}

TEST(ReturnCheck, OnlyTheDayOfTheMonthCountsAsADayChange) {
    struct Case {
        eng::DateTime logOut;
        int dayChanges;
    };
    for (Case c : {Case{{2024, 3, 10, 12, 0, 0, 0}, 0}, Case{{2024, 2, 10, 12, 0, 0, 0}, 0},
                   Case{{2024, 3, 9, 12, 0, 0, 0}, 1}}) {
        Harness h(LeftAt(c.logOut));
        const auto offers = h.record().dayShopDatas;
        h.RunRealSeconds(1.2);
        EXPECT_EQ(FreeBoxSold(h), c.dayChanges ? 0 : 1) << c.logOut.month << "/" << c.logOut.day;
        // The day change also draws new day-shop offers.
        bool redrawn = false;
        for (size_t i = 0; i < 4; ++i)
            redrawn |= offers[i].itemID != h.record().dayShopDatas[i].itemID || offers[i].cnt != h.record().dayShopDatas[i].cnt;
        if (!c.dayChanges) {
            EXPECT_FALSE(redrawn);
        }
    }
}

TEST(ReturnCheck, AGameLeftRunningChangesTheDayAtEachMidnight) {
    Harness h(LeftAt({2024, 3, 10, 23, 59, 40, 0}, {2024, 3, 10, 23, 59, 50, 0}));
    h.RunRealSeconds(1.1);  // the check, a second after the start: same day, midnight 10 s away
    EXPECT_EQ(FreeBoxSold(h), 1);
    h.RunRealSeconds(9.7);
    EXPECT_EQ(FreeBoxSold(h), 1);
    h.wallClock().Set({2024, 3, 11, 0, 0, 0, 0});
    h.RunRealSeconds(0.3);
    EXPECT_EQ(FreeBoxSold(h), 0);
    FreeBoxSold(h) = 1;
    h.RunRealSeconds(30);
    EXPECT_EQ(FreeBoxSold(h), 1);  // the next one is due at the next midnight
}

TEST(ReturnCheck, TwoQuickReturnsPayAndChangeTheDayOnce) {
    Harness h(LeftAt({2024, 3, 9, 20, 0, 0, 0}));
    h.RunFrames(2);
    h.gm().OnApplicationFocus(false);
    h.gm().OnApplicationFocus(true);  // a second check right after the first
    h.RunRealSeconds(1.1);
    EXPECT_EQ(FreeBoxSold(h), 0);
    EXPECT_TRUE(h.gm().gifts().reconnectionPanel->activeSelf());
    h.gm().gifts().reconnectionPanel->Close();
    FreeBoxSold(h) = 1;
    h.RunRealSeconds(3);
    EXPECT_EQ(FreeBoxSold(h), 1);
    EXPECT_FALSE(h.gm().gifts().reconnectionPanel->activeSelf());
}

TEST(ReturnCheck, TakingOrDoublingTheBonusPaysItOnceAndCloses) {
    struct Case {
        bool doubled;
        int cnt;
    };
    // The last: doubling more than half the int range pays up to the int maximum, never a loss.
    for (const Case c : {Case{false, 150}, Case{true, 150}, Case{true, 1'500'000'000}}) {
        Harness h(LeftAt({2024, 3, 10, 4, 30, 0, 0}));
        h.RunRealSeconds(1.2);
        auto* panel = h.gm().gifts().reconnectionPanel;
        ASSERT_TRUE(panel->activeSelf());
        panel->id = 1;  // stars: credited at once
        panel->cnt = c.cnt;
        h.RunSeconds(0.5);  // the pop-in
        const int stars = h.record().star;
        if (c.doubled) {
            h.Tap(panel->adBtn);
            h.RunRealSeconds(5.2);  // the house advert's countdown
        } else {
            h.Tap(panel->getBtn);
        }
        h.RunSeconds(1);
        const long long paid = static_cast<long long>(c.cnt) * (c.doubled ? 2 : 1);
        EXPECT_EQ(h.record().star, std::min<long long>(stars + paid, INT_MAX)) << c.cnt;
        EXPECT_FALSE(panel->activeSelf());
    }
}

// The doubled bonus's advert reward arriving once the bonus was taken or the panel went pays nothing
// more.
TEST(ReturnCheck, ALateAdvertRewardPaysNothingMore) {
    enum class Then { Taken, Closing, Gone };
    for (Then then : {Then::Taken, Then::Closing, Then::Gone}) {
        Harness h(LeftAt({2024, 3, 10, 4, 30, 0, 0}));
        h.RunRealSeconds(1.2);
        auto* panel = h.gm().gifts().reconnectionPanel;
        ASSERT_TRUE(panel->activeSelf());
        panel->id = 1;  // stars: credited at once
        panel->cnt = 150;
        h.RunSeconds(0.5);
        const int stars = h.record().star;
        int paid = 0;
        if (then == Then::Taken) {
            h.Tap(panel->getBtn);
            paid = 150;
        } else if (then == Then::Closing) {
            panel->Close();
        } else {
            panel->SetActive(false);
        }
        panel->AdReward();  // the advert's late reward
        h.RunSeconds(1);
        EXPECT_EQ(h.record().star - stars, paid) << static_cast<int>(then);
    }
}

TEST(ReturnCheck, TheAwayOptionMovesTheSavedLogOutTimeBack) {
    HarnessOptions o = LeftAt(kNow);
    o.services.devLogOutMinutesBack = 190;
    Harness h(o);
    h.RunRealSeconds(1.2);
    auto* panel = h.gm().gifts().reconnectionPanel;
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->cnt, OfflineBonus::Amount(3, panel->id, 8));
}

}  // namespace
}  // namespace purr

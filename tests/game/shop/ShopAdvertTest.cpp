// The shop's advert offers on the real scene with scripted networks: the free box's ten-minute
// cool-down with its countdown, across a restart, and the day shop's reset with its five-minute cover.
#include <gtest/gtest.h>

#include "game/ads/ADX2Panel.h"
#include "game/ads/ScriptedNetworks.h"
#include "game/core/GameManager.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/DayShop.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopPanel.h"
#include "game/spine/SpineTestUtil.h"
#include "harness/Harness.h"

namespace purr {
namespace {

using adtest::Networks;

// A settled player, an Orbit advert ready, the clock set by the start-up check.
struct ShopWithAdverts {
    Networks n;
    Harness h;
    explicit ShopWithAdverts(const MyInfo& info = SettledRecord()) : h(n.Options(WithRecord(info))) {
        n.orbit->ready = true;
        h.RunRealSeconds(1.2);
    }
    ShopPanel& shop() { return *h.gm().shop().shopPanel; }
    void Watch(ads::ShowResult result = ads::ShowResult::Finished) {
        n.orbit->End(result);
        h.RunFrames(2);
    }
};

TEST(ShopAdvertTest, TheFreeBoxCoolsDownForTenMinutesAcrossARestart) {
    ShopWithAdverts s;
    Harness& h = s.h;
    h.gm().ShopBtnClick();
    s.shop().ShopOpen(1);
    h.RunFrames(2);
    BuyPanel* free = s.shop().freeBoxPanel;
    ASSERT_EQ(free->isSell, 0);
    EXPECT_FALSE(s.shop().freeBoxMask->activeSelf());

    free->BuyBtnClick();
    ASSERT_EQ(s.n.orbit->shows, 1);
    s.Watch();
    EXPECT_EQ(h.record().freeboxTime, (std::vector<int>{2024, 3, 10, 12, 10, 0}));
    EXPECT_EQ(h.record().freeBoxCnt, 1);
    EXPECT_TRUE(h.gm().shop().boxOpenPanel->activeSelf());
    h.RunRealSeconds(1.0);  // the clock counts one second
    EXPECT_EQ(s.shop().freeboxTimerText->GetText(), "09:59");
    EXPECT_TRUE(s.shop().freeBoxMask->activeSelf());
    EXPECT_EQ(free->isSell, 1);

    // Tapped while it cools down: nothing, not even the sound.
    h.ClearSounds();
    free->BuyBtnClick();
    EXPECT_EQ(h.CountSound("Button"), 0);
    EXPECT_EQ(s.n.orbit->shows, 1);

    // A restart four minutes later keeps the cool-down; ten minutes after the advert it is ready.
    h.wallClock().AdvanceSeconds(4 * 60);
    h.Relaunch();
    s.n.orbit->ready = true;
    h.RunRealSeconds(1.2);
    h.gm().ShopBtnClick();
    h.gm().shop().shopPanel->ShopOpen(1);
    h.RunFrames(2);
    EXPECT_EQ(h.gm().shop().shopPanel->freeboxTimerText->GetText(), "06:00");
    EXPECT_EQ(h.gm().shop().shopPanel->freeBoxPanel->isSell, 1);
    h.wallClock().AdvanceSeconds(6 * 60);
    h.Relaunch();
    h.RunRealSeconds(1.2);
    h.gm().ShopBtnClick();
    h.gm().shop().shopPanel->ShopOpen(1);
    h.RunFrames(2);
    EXPECT_EQ(h.gm().shop().shopPanel->freeBoxPanel->isSell, 0);
    EXPECT_FALSE(h.gm().shop().shopPanel->freeBoxMask->activeSelf());
    EXPECT_TRUE(h.gm().shop().shopPanel->boxNewObj->activeSelf());
}

TEST(ShopAdvertTest, AnUnfinishedAdvertLeavesTheFreeBoxReady) {
    ShopWithAdverts s;
    s.h.gm().ShopBtnClick();
    s.shop().ShopOpen(1);
    s.h.RunFrames(2);
    s.shop().freeBoxPanel->BuyBtnClick();
    s.Watch(ads::ShowResult::Skipped);
    EXPECT_EQ(s.h.record().freeBoxCnt, 0);
    EXPECT_EQ(s.shop().freeBoxPanel->isSell, 0);  // tappable again on the next frame
    EXPECT_FALSE(s.h.gm().shop().boxOpenPanel->activeSelf());
}

TEST(ShopAdvertTest, TheResetDrawsNewOffersAndCoolsDownForFiveMinutes) {
    MyInfo info = SettledRecord();
    for (auto& d : info.dayShopDatas) d.isSell = 1;
    info.dayShopDatas[1] = DayShopData("zz", 1, 1, 50);
    info.logOutTimes = {2024, 3, 10, 12, 0, 0};  // the same day: the start-up check draws nothing
    ShopWithAdverts s(info);
    Harness& h = s.h;
    h.gm().ShopBtnClick();
    h.RunFrames(2);
    DayShop* day = s.shop().dayShop;
    EXPECT_FALSE(day->maskObj->activeSelf());

    day->ResetBtnClick();
    s.Watch(ads::ShowResult::Skipped);  // not watched: nothing changes
    EXPECT_EQ(h.record().dayShopDatas[1].itemID, "zz");
    EXPECT_FALSE(day->maskObj->activeSelf());

    s.n.orbit->ready = true;
    day->ResetBtnClick();
    s.Watch();
    EXPECT_NE(h.record().dayShopDatas[1].itemID, "zz");
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(h.record().dayShopDatas[i].isSell, 0) << i;
        EXPECT_FALSE(day->lockImages[i]->activeSelf()) << i;
    }
    EXPECT_EQ(h.record().dayShopResetTime, (std::vector<int>{2024, 3, 10, 12, 5, 0}));
    EXPECT_EQ(ReadRecord(h.dataDir())->dayShopResetTime, h.record().dayShopResetTime);
    EXPECT_EQ(day->timerText->GetText(), "05:00");
    EXPECT_TRUE(day->maskObj->activeSelf());  // the cover takes the button's presses
    h.RunRealSeconds(3.0);
    EXPECT_EQ(day->timerText->GetText(), "04:57");
}

TEST(ShopAdvertTest, TheDiamondGiftIsTakenThroughItsAdvertButtonOnceOrDoubled) {
    struct Case {
        bool doubled;
        ads::ShowResult result;
        int diamonds;
        int sold;
    };
    for (const Case c : {Case{false, ads::ShowResult::Finished, 40, 1}, Case{true, ads::ShowResult::Finished, 50, 1},
                         Case{true, ads::ShowResult::Skipped, 30, 0}}) {
        MyInfo info = SettledRecord();
        info.diamond = 30;
        info.dayShopDatas[0] = DayShopData("dia", 10, 0, 0);
        info.logOutTimes = {2024, 3, 10, 12, 0, 0};
        ShopWithAdverts s(info);
        s.h.gm().ShopBtnClick();
        s.h.RunFrames(2);
        BuyPanel* gift = s.shop().dayShop->buyPanels[0];
        EXPECT_FALSE(gift->buyBtn->owner->activeSelf());  // diamonds: only through the advert button
        gift->BuyBtnClick();
        EXPECT_EQ(s.h.record().diamond, 30);
        gift->adBtn->Click();
        ASSERT_TRUE(ADX2Panel::Instance->activeSelf());
        if (c.doubled) {
            ADX2Panel::Instance->ADBuyBtnClick();
            s.Watch(c.result);
        } else {
            ADX2Panel::Instance->BuyBtnClick();
        }
        EXPECT_EQ(s.h.record().diamond, c.diamonds) << c.doubled;
        EXPECT_EQ(s.h.record().dayShopDatas[0].isSell, c.sold) << c.doubled;
    }
}

}  // namespace
}  // namespace purr

// Advert gifts: the kinds and their amounts, the gift carrier's flight and wait, the five-advert bonus
// and the doubled day-shop gift.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ads/ADGiftPanel.h"
#include "game/ads/ADRewardPanel.h"
#include "game/ads/ADX2Panel.h"
#include "game/ads/AdSystem.h"
#include "game/ads/Gifts.h"
#include "game/ads/HouseAd.h"
#include "game/ads/UFO.h"
#include "game/combat/Fight.h"
#include "game/core/GameClock.h"
#include "game/shop/DayShop.h"
#include "game/stages/StageFlow.h"
#include "game/ui/RewardView.h"
#include "game/shop/ShopPanel.h"
#include "game/spine/SpineTestUtil.h"
#include "harness/Harness.h"

namespace purr {
namespace {

// Each harness here starts from the settled record, with only the stage and makeCash replaced.
// Stage 12 is the default because the carrier comes from stage 6 on.
HarnessOptions Settled(int stage = 12) {
    HarnessOptions o;
    // The stage is captured by value: the callback is kept in the returned options and runs after
    // this call's parameter is gone.
    o.prepare = [stage](const std::filesystem::path& dir) {
        MyInfo info = SettledRecord();
        info.stage = stage;
        info.makeCash = 12;
        WriteRecord(dir, info);
    };
    return o;
}

TEST(AdGift, EachKindOffersItsAmount) {
    struct Case {
        int kind;
        bool high;  // every draw at its top (else at its bottom)
        int cnt, chargeType, titleRow;
    };
    const Case cases[] = {
        {0, false, 480, 0, 11}, {0, true, 480, 0, 11},   // makeCash 12 × 40
        {1, false, 300, 1, 12}, {1, true, 500, 1, 12},
        {2, false, 10, 2, 13},  {2, true, 20, 2, 13},
        {3, false, 360, 0, 11},                          // the consolation's cash: makeCash × 30
        {4, false, 0, 0, 14},
    };
    for (const Case& c : cases) {
        // The upper bound of a draw is exclusive, so the top is b - 1; returning b would give an
        // amount that no real draw can reach.
        auto draw = [&](int a, int b) { return c.high ? b - 1 : a; };
        auto o = ADGiftPanel::OfferFor(c.kind, 12, draw);
        EXPECT_EQ(o.cnt, c.cnt) << "kind " << c.kind << (c.high ? " high" : " low");
        EXPECT_EQ(o.chargeType, c.chargeType) << "kind " << c.kind;
        EXPECT_EQ(o.titleRow, c.titleRow) << "kind " << c.kind;
    }
    // The consolation's stars and diamonds: the currency is the first draw.
    int calls = 0;
    // The counter tells the first draw from the later ones: 1 picks the stars, then the amount is
    // drawn at its top, 400. It has to be zeroed before the next offer, or the forced 2 for the
    // diamonds would never be returned.
    auto stars = ADGiftPanel::OfferFor(3, 12, [&](int, int b) { return calls++ == 0 ? 1 : b - 1; });
    EXPECT_EQ(stars.cnt, 400);
    EXPECT_EQ(stars.titleRow, 12);
    calls = 0;
    auto dias = ADGiftPanel::OfferFor(3, 12, [&](int, int b) { return calls++ == 0 ? 2 : b - 1; });
    EXPECT_EQ(dias.cnt, 15);
}

// 4000 kills at one in 200 give about 20 shows, with a spread of about 4.5. The accepted range of
// 9 to 34 leaves room for the random draws, while stage 5 must give none at all.
TEST(AdGift, TheCarrierComesOnlyFromStageSixAboutOnceIn200Kills) {
    for (int stage : {5, 6}) {
        Harness h(Settled(stage));
        h.RunFrames(2);
        int shows = 0;
        for (int kill = 0; kill < 4000; ++kill) {
            h.gm().fight().EnemyDie({0, 0, 0});
            if (h.gm().gifts().uFO->activeSelf()) {
                ++shows;
                // Hidden again at once, since no frames run between kills: a carrier left active
                // would be counted again at each following kill.
                h.gm().gifts().uFO->SetActive(false);
            }
        }
        if (stage == 5) {
            EXPECT_EQ(shows, 0);
        } else {
            EXPECT_GT(shows, 8);
            EXPECT_LT(shows, 35);
        }
    }
}

// The steps share one timeline from the activation: half way in at 2 s, dropping at 6 s, landed by
// 8.5 s. A change to one wait moves all the later checks.
TEST(AdGift, TheCarrierDropsAGiftThatWaits180GameSeconds) {
    Harness h(Settled());
    h.RunFrames(2);
    UFO* ufo = h.gm().gifts().uFO;
    h.ClearSounds();
    ufo->SetActive(true);
    EXPECT_EQ(h.CountSound("UFO"), 1);
    h.RunSeconds(2.0);
    // Half way in, on the smooth-step curve.
    EXPECT_NEAR(ufo->carrier->localPosition.x, eng::Lerp(ufo->AngelStartPos.x, ufo->AngelDropPos.x, 0.5f), 40);
    h.RunSeconds(4.0);  // hovered, the drop is under way
    EXPECT_TRUE(ufo->giftBtn->activeSelf());
    EXPECT_FALSE(ufo->landed);
    ufo->GiftBtnClick();  // not yet
    EXPECT_FALSE(h.gm().gifts().adGiftPanel->activeSelf());
    h.RunSeconds(2.5);
    EXPECT_TRUE(ufo->landed);
    EXPECT_NEAR(ufo->GiftTransform->localPosition.y, ufo->GiftDestination.y, 0.01f);
    EXPECT_NEAR(ufo->GiftTransform->localScale.x, 1, 0.001f);
    // At double speed the wait is 90 real seconds.
    h.scene().clock().timeScale = 2;
    h.gm().clock().devSpeed = 2;  // keeps the clock's speed check from undoing it
    // 89 real seconds are 178 game seconds, just short of the 180; the next 1.5 bring it to 181,
    // so the two checks lie on either side of the end.
    h.RunRealSeconds(89);
    EXPECT_TRUE(ufo->activeSelf());
    h.RunRealSeconds(1.5);
    EXPECT_FALSE(ufo->activeSelf());
}

// The panel is opened directly, without the flight. Its carrier and kind are set while it is still
// hidden, and the offered amount is read only once it has opened.
TEST(AdGift, WatchingTheAdvertPaysTheGiftAndTheCrossLetsItGo) {
    struct Case {
        int kind;
        bool watch;
    };
    for (Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{4, true}}) {
        Harness h(Settled());
        h.RunFrames(2);
        auto& gm = h.gm();
        ADGiftPanel* panel = gm.gifts().adGiftPanel;
        gm.gifts().uFO->SetActive(true);
        panel->ufo = gm.gifts().uFO;
        panel->id = c.kind;
        panel->SetActive(true);
        h.RunSeconds(0.5);
        // A copy of the whole record, so that the payout can be measured as a difference whatever
        // the settled record holds.
        const MyInfo before = gm.myInfo;
        const int offered = panel->cnt;
        if (c.watch) {
            h.Tap(panel->adBtn);
            h.RunRealSeconds(5.2);  // the house advert
        } else {
            panel->CloseBtnClick();
        }
        h.RunRealSeconds(2);  // flights and the carrier's 1.1 s
        EXPECT_FALSE(panel->activeSelf()) << c.kind;
        EXPECT_EQ(gm.myInfo.adCnt, before.adCnt + (c.watch ? 1 : 0)) << c.kind;
        if (c.kind == 1) {
            EXPECT_EQ(gm.myInfo.star, before.star + offered);
        }
        // Kind 2 is the case closed with the cross, so its diamonds must stay as they were.
        if (c.kind == 2) {
            EXPECT_EQ(gm.myInfo.diamond, before.diamond);
        }
        // Kind 4 offers an amount of 0; what it gives is one stage forward and the booster flag.
        if (c.kind == 4) {
            EXPECT_EQ(gm.myInfo.stage, before.stage + 1);
            EXPECT_TRUE(gm.stages().isHpBooster);
        } else {
            EXPECT_FALSE(gm.gifts().uFO->activeSelf()) << c.kind << ": the carrier leaves with its gift";
        }
    }
}

// An advert's reward that arrives once the gift is no longer offered pays nothing: the panel is
// closing (its close under way) or already gone.
TEST(AdGift, ARewardArrivingAfterTheGiftWentPaysNothing) {
    for (bool gone : {false, true}) {
        Harness h(Settled());
        h.RunFrames(2);
        auto& gm = h.gm();
        ADGiftPanel* panel = gm.gifts().adGiftPanel;
        panel->id = 1;  // stars
        panel->SetActive(true);
        h.RunSeconds(0.5);
        const MyInfo before = gm.myInfo;
        // Hiding takes the panel away at once, while Close only begins its closing. The late
        // reward must be refused in both states, and the advert must not be counted either.
        if (gone)
            panel->SetActive(false);
        else
            panel->Close();
        panel->OkBtnClick();  // the advert's late reward
        h.RunRealSeconds(2);
        EXPECT_EQ(gm.myInfo.star, before.star) << (gone ? "gone" : "closing");
        EXPECT_EQ(gm.myInfo.adCnt, before.adCnt) << (gone ? "gone" : "closing");
    }
}

TEST(AdGift, FiveAdvertsAreWorthThirtyDiamondsOneFlightAtATime) {
    Harness h(Settled());
    h.RunFrames(2);
    auto& gm = h.gm();
    ADRewardPanel* widget = gm.gifts().adGiftPanel->rewardPanel;
    gm.myInfo.adCnt = 7;
    gm.gifts().adGiftPanel->id = 3;
    gm.gifts().adGiftPanel->SetActive(true);
    h.RunSeconds(0.6);
    EXPECT_EQ(widget->cntText->GetText(), "7/5");
    // Seven of five would be a fill of 1.4; the bar stops at full while the text still shows the
    // real count.
    EXPECT_FLOAT_EQ(widget->fillImage->fillAmount, 1);
    EXPECT_FALSE(widget->btnMaskImage->owner->activeSelf());
    const int diamonds = gm.myInfo.diamond;
    // Five adverts are taken and the rest stay banked: 7 - 5 = 2. The count, the diamonds and the
    // text change within the call, before the flight ends; the button's mask is checked a frame
    // later.
    widget->GetReward();
    EXPECT_EQ(gm.myInfo.adCnt, 2);
    EXPECT_EQ(gm.myInfo.diamond, diamonds + 30);
    EXPECT_EQ(widget->cntText->GetText(), "2/5");
    h.RunFrames(1);
    EXPECT_TRUE(widget->btnMaskImage->owner->activeSelf());
    gm.myInfo.adCnt = 5;
    widget->GetReward();  // the first flight is still under way
    EXPECT_EQ(gm.myInfo.adCnt, 5);
    h.RunSeconds(3);
    widget->GetReward();
    EXPECT_EQ(gm.myInfo.adCnt, 0);
    EXPECT_EQ(gm.myInfo.diamond, diamonds + 60);
    widget->GetReward();  // none banked
    EXPECT_EQ(gm.myInfo.diamond, diamonds + 60);
}

TEST(AdGift, TheDayShopGiftIsTakenOnceOrTwiceAsMuchAfterAnAdvert) {
    for (int way = 0; way < 3; ++way) {  // 0 plain, 1 doubled, 2 an advert closed early
        Harness h(Settled());
        h.RunRealSeconds(1.2);  // past the start's return check (its day change redraws the offers)
        auto& gm = h.gm();
        // The offer is held twice, in the record and in the panel that shows it. Both are set to
        // the same unsold gift here, and both sold marks are checked at the end.
        gm.myInfo.dayShopDatas[0] = {"star", 100, 0, 0};
        BuyPanel* gift = ShopPanel::Instance->dayShop->buyPanels[0];
        gift->itemID = "star";
        gift->cnt = 100;
        gift->isSell = 0;
        gift->AdBtnClick();
        ADX2Panel* doubling = ADX2Panel::Instance;
        ASSERT_TRUE(doubling->activeSelf());
        h.RunSeconds(0.5);
        EXPECT_EQ(doubling->cntText->GetText(), "X100");
        const int stars = gm.myInfo.star;
        if (way == 0) {
            doubling->BuyBtnClick();
        } else {
            doubling->ADBuyBtnClick();
            // The doubling panel closes as soon as the advert is asked for, before it is known
            // whether the advert will be watched to its end.
            EXPECT_FALSE(doubling->activeSelf());
            if (way == 2) AdSystem::Instance->houseAd->CloseBtnClick();
            // An advert closed early gets the same wait, so a reward that still came through would
            // show up in the stars.
            h.RunRealSeconds(5.2);
        }
        h.RunSeconds(1);
        // Plain pays the 100, doubled 100 × 2 = 200. The advert closed early pays nothing and
        // leaves the gift unsold, so it can still be taken.
        const int expected[] = {100, 200, 0};
        EXPECT_EQ(gm.myInfo.star - stars, expected[way]) << way;
        EXPECT_EQ(gm.myInfo.dayShopDatas[0].isSell, way == 2 ? 0 : 1) << way;
        EXPECT_EQ(gift->isSell, way == 2 ? 0 : 1) << way;
    }
}

}  // namespace
}  // namespace purr

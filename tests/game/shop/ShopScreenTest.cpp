// The shop and the background view on the real scene: purchases through the confirmation, the
// warnings, day-shop offers sold once, and backgrounds bought, chosen and shown at start-up.
#include <gtest/gtest.h>

#include <array>

#include "engine/Prefs.h"
#include "engine/Visuals.h"
#include "game/core/GameManager.h"
#include "game/core/GameClock.h"
#include "game/shop/BGPanel.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/BuyOkPanel.h"
#include "game/shop/DayShop.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/WarningPanel.h"
#include "game/spine/SpineTestUtil.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PanelStack.h"
#include "harness/Harness.h"

namespace purr {
namespace {

// The star tab's offer `i` (after the three box offers) tapped and confirmed.
void BuyStarOffer(Harness& h, size_t i) {
    auto* shop = h.gm().shop().shopPanel;
    h.Tap(h.gm().panelStack().mainScreen->shopBtn);
    shop->ShopOpen(2);
    h.RunFrames(2);
    // The three box offers come first in the list, so star offer 0 is entry 3. The at() call
    // throws if the index is past the end.
    shop->offers.at(3 + i)->BuyBtnClick();
    h.RunSeconds(0.4);
    // An ASSERT can be used here because the function returns void. If it fails, only this helper
    // returns, and the calling test carries on with its own checks.
    ASSERT_TRUE(shop->buyOkPanel->activeSelf());
    shop->buyOkPanel->BuyBtnClick();
}

TEST(ShopScreenTest, ExactlyThePriceBuysAndTheSaveHoldsPaymentAndGrant) {
    MyInfo info = SettledRecord();
    info.star = 40;
    info.diamond = 30;  // the first star offer costs 30 diamonds for 500 stars
    Harness h(WithRecord(info));
    BuyStarOffer(h, 0);
    EXPECT_EQ(h.record().diamond, 0);
    EXPECT_EQ(h.record().star, 540);
    // The file is read straight after the purchase, without a quit or a pause, so the save must
    // have been written by the purchase itself.
    auto saved = ReadRecord(h.dataDir());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->diamond, 0);
    EXPECT_EQ(saved->star, 540);
    auto* shop = h.gm().shop().shopPanel;
    EXPECT_TRUE(shop->buyOkPanel->resultPanel->activeSelf());
    // The star label counts up to the new total in about half a second.
    h.RunRealSeconds(0.2);
    // The record already holds 540 at this point; only the label lags behind, so the purse must
    // not be read from the text.
    EXPECT_LT(std::stoi(shop->starText->GetText()), 540);
    h.RunRealSeconds(0.5);
    EXPECT_EQ(shop->starText->GetText(), "540");
}

// The boxes the shipped game sells: their prices, and the copies a cat draw of each box gives.
TEST(ShopScreenTest, TheShippedBoxesCostAndGiveWhatTheyShould) {
    MyInfo info = SettledRecord();
    info.star = 1500;  // exactly a gold box
    Harness h(WithRecord(info));
    auto* shop = h.gm().shop().shopPanel;
    struct Offer {
        const char* itemID;
        int priceType, price;
    };
    // The price type is the currency: 0 for stars, 1 for diamonds.
    const Offer expected[] = {{"gold", 0, 1500}, {"diamond", 1, 120}, {"legend", 1, 360}};
    for (size_t i = 0; i < 3; ++i) {
        const BuyPanel* offer = shop->offers.at(i);
        EXPECT_EQ(offer->itemID, expected[i].itemID) << i;
        EXPECT_EQ(offer->priceType, expected[i].priceType) << i;
        EXPECT_EQ(offer->price, expected[i].price) << i;
    }
    // Copies of a normal, rare or epic cat, by box: normal, gold, diamond, legend.
    const std::array<std::array<int, 3>, 4> copies = {{{2, 1, 1}, {3, 2, 1}, {5, 3, 1}, {8, 4, 2}}};
    // The rows follow the box ids used by the open panel, with 0 the normal box and 2 the diamond
    // one. A rare cat from a gold box, for example, comes as 2 copies.
    EXPECT_EQ(h.gm().shop().boxOpenPanel->tables.counts, copies);

    h.Tap(h.gm().panelStack().mainScreen->shopBtn);
    shop->ShopOpen(1);
    h.RunFrames(2);
    // Taken before the purchase, because the settled record may already hold gold boxes.
    const int goldBoxes = h.record().goldBoxCnt;
    shop->offers.at(0)->BuyBtnClick();
    h.RunSeconds(0.4);
    ASSERT_TRUE(shop->buyOkPanel->activeSelf());
    shop->buyOkPanel->BuyBtnClick();
    // The purse held exactly 1500, so a single gold box must empty it.
    EXPECT_EQ(h.record().star, 0);
    EXPECT_TRUE(h.record().goldBoxCnt == goldBoxes + 1 || h.gm().shop().boxOpenPanel->activeSelf())
        << "the gold box is counted or already opening";
}

// Past 16,777,216 the star label still ends on the purse itself, not on the nearest float.
TEST(ShopScreenTest, TheStarLabelEndsOnALargePurseExactly) {
    MyInfo info = SettledRecord();
    // The purchase brings the purse to 16,777,001 + 500 = 16,777,501. Above 2^24 a float holds
    // only even numbers, so a label counted up in floats would end on a neighbour unless the last
    // step takes the integer.
    info.star = 16'777'001;
    info.diamond = 30;
    Harness h(WithRecord(info));
    BuyStarOffer(h, 0);
    ASSERT_EQ(h.record().star, 16'777'501);
    h.RunRealSeconds(1);
    EXPECT_EQ(h.gm().shop().shopPanel->starText->GetText(), "16777501");
}

TEST(ShopScreenTest, OneShortWarnsAndTakesNothing) {
    MyInfo info = SettledRecord();
    info.star = 40;
    // One diamond below the offer's price of 30, the closest amount that must still fail.
    info.diamond = 29;
    Harness h(WithRecord(info));
    BuyStarOffer(h, 0);
    EXPECT_EQ(h.record().diamond, 29);
    EXPECT_EQ(h.record().star, 40);
    ASSERT_TRUE(WarningPanel::Instance->activeSelf());
    // The warning's id tells which currency is short: 1 for diamonds, 0 for stars.
    EXPECT_EQ(WarningPanel::Instance->id, 1);
    h.RunSeconds(0.5);
    // The confirmation closes after a failed purchase as well, which leaves the warning over the
    // shop.
    EXPECT_FALSE(h.gm().shop().shopPanel->buyOkPanel->activeSelf());
    // Nothing sells diamonds: the warning says where they come from and its button only closes it.
    EXPECT_EQ(WarningPanel::Instance->descText->GetText(),
              "Not enough diamonds.\nDiamonds come from boxes, the advert bonus and rebirths.");
    EXPECT_EQ(WarningPanel::Instance->btnText->GetText(), "OK");
    WarningPanel::Instance->BuyBtnClick();
    h.RunSeconds(0.5);
    EXPECT_FALSE(WarningPanel::Instance->activeSelf());
    // Closing the warning must not take the shop underneath with it.
    EXPECT_TRUE(h.gm().shop().shopPanel->activeSelf());
}

TEST(ShopScreenTest, ASecondTapWhileTheConfirmationClosesBuysNothingMore) {
    MyInfo info = SettledRecord();
    // Enough for three purchases at 30 diamonds each, so a second press could be paid for and only
    // the closing panel can stop it.
    info.diamond = 100;
    Harness h(WithRecord(info));
    BuyStarOffer(h, 0);
    // The helper has already pressed this button once, and no frame runs in between. The purse
    // must show one purchase: 100 - 30 = 70.
    h.gm().shop().shopPanel->buyOkPanel->BuyBtnClick();
    EXPECT_EQ(h.record().diamond, 70);
    EXPECT_EQ(h.record().star, info.star + 500);
}

TEST(ShopScreenTest, ABoughtBoxIsCountedAndOpenedEvenWhenTheScreenClosesFirst) {
    MyInfo info = SettledRecord();
    // Exactly the price of the diamond box, so a second charge could not go unnoticed.
    info.diamond = 120;
    Harness h(WithRecord(info));
    h.RunFrames(2);
    auto* shop = h.gm().shop().shopPanel;
    h.gm().ShopBtnClick();
    shop->ShopOpen(1);
    shop->offers.at(1)->BuyBtnClick();  // the diamond box, 120 diamonds
    shop->buyOkPanel->BuyBtnClick();
    EXPECT_EQ(h.record().diamond, 0);
    EXPECT_EQ(h.record().diaBoxCnt, 1);
    // The counter is saved before the box is opened, so a quit at this moment would not lose a box
    // that has been paid for.
    EXPECT_EQ(ReadRecord(h.dataDir())->diaBoxCnt, 1);
    BoxOpenPanel* box = h.gm().shop().boxOpenPanel;
    ASSERT_TRUE(box->activeSelf());
    EXPECT_EQ(box->boxid, 2);
    // Closed before the box is tapped: the box is opened without its show, and does not come back.
    box->XBtnClick();
    h.RunFrames(3);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(h.record().diaBoxCnt, 0);
    // The opened box stays in the record as openItem. Equal current and maximum counts mean that
    // nothing in it is left to show.
    EXPECT_EQ(h.record().openItem.id, 2);
    EXPECT_EQ(h.record().openItem.curcnt, h.record().openItem.maxcnt);
    EXPECT_EQ(ReadRecord(h.dataDir())->diaBoxCnt, 0);
    // The start-up brings back boxes that are still counted, so the saved zero is what keeps this
    // one from opening a second time.
    h.Relaunch();
    h.RunFrames(3);
    EXPECT_FALSE(h.gm().shop().boxOpenPanel->activeSelf());
}

TEST(ShopScreenTest, AFreeBoxWatchedForSurvivesAQuitBeforeItIsOpened) {
    Harness h(WithRecord(SettledRecord()));
    h.RunFrames(2);
    // The reward computes the end of the cool-down from this clock, so the time is set by hand:
    // 12:00 plus ten minutes gives the 12:10 expected below.
    h.gm().clock().currentTime = LocalDateTime{2024, 3, 10, 12, 0, 0, 0};
    // Called directly, as if the advert had been watched to its end, so the test needs no advert
    // network.
    h.gm().shop().shopPanel->FreeBoxReward();
    EXPECT_EQ(h.record().freeBoxCnt, 1);
    EXPECT_EQ(h.record().freeboxTime, (std::vector<int>{2024, 3, 10, 12, 10, 0}));
    ASSERT_TRUE(h.gm().shop().boxOpenPanel->activeSelf());
    EXPECT_EQ(h.gm().shop().boxOpenPanel->boxid, 0);
    // The box has not been tapped yet, so the count of 1 in the save is all that can bring it
    // back.
    h.Relaunch();
    h.RunFrames(3);
    EXPECT_EQ(h.record().freeBoxCnt, 1);
    // The clock's own copy of the time is rebuilt at start-up from the numbers in the record, so
    // the cool-down goes on as well.
    EXPECT_EQ(h.gm().clock().freeBoxTime, (LocalDateTime{2024, 3, 10, 12, 10, 0, 0}));
    ASSERT_TRUE(h.gm().shop().boxOpenPanel->activeSelf());
    EXPECT_EQ(h.gm().shop().boxOpenPanel->boxid, 0);
    // Opening it spends it.
    h.gm().shop().boxOpenPanel->BoxBtnClick();
    // The count is checked only after the opening has had four seconds to play.
    h.RunSeconds(4);
    EXPECT_EQ(h.record().freeBoxCnt, 0);
}

TEST(ShopScreenTest, ADayOfferIsSoldOnceAndStaysSoldAcrossARestart) {
    MyInfo info = SettledRecord();
    info.star = 120;
    // Two copies of card 9 for 100 stars, so a purse of 120 must end at 20.
    info.dayShopDatas[2] = DayShopData("9", 2, 0, 100);
    // Without copies the purchase is the card's first, and that is what raises the new mark in
    // section 3 further down.
    info.cardDatas[9].curCnt = 0;
    Harness h(WithRecord(info));
    auto* shop = h.gm().shop().shopPanel;
    h.gm().ShopBtnClick();
    h.RunFrames(2);
    BuyPanel* offer = shop->dayShop->buyPanels[2];
    EXPECT_EQ(offer->itemID, "9");
    offer->BuyBtnClick();
    shop->buyOkPanel->BuyBtnClick();
    EXPECT_EQ(h.record().star, 20);
    EXPECT_EQ(h.record().cardDatas[9].curCnt, 2);
    EXPECT_EQ(h.record().newCnt[3], 1);
    EXPECT_EQ(h.record().dayShopDatas[2].isSell, 1);
    // The lock image is checked after two frames, whereas the record must be right immediately
    // after the press.
    h.RunFrames(2);
    EXPECT_TRUE(shop->dayShop->lockImages[2]->activeSelf());
    h.ClearSounds();
    offer->BuyBtnClick();  // sold: nothing, not even the sound
    EXPECT_EQ(h.CountSound("Button"), 0);
    h.Relaunch();
    // Both values come from the save now: the offer is still sold, and the stars are not taken or
    // returned a second time.
    EXPECT_EQ(h.record().dayShopDatas[2].isSell, 1);
    EXPECT_EQ(h.record().star, 20);
}

TEST(ShopScreenTest, TheGiftIsTakenAtOnceWithoutAPrice) {
    MyInfo info = SettledRecord();
    info.star = 10;
    // An offer with price 0. It skips the confirmation, so a single press takes the purse from 10
    // to 210.
    info.dayShopDatas[0] = DayShopData("star", 200, 0, 0);
    Harness h(WithRecord(info));
    auto* shop = h.gm().shop().shopPanel;
    h.gm().ShopBtnClick();
    h.RunFrames(2);
    shop->dayShop->buyPanels[0]->BuyBtnClick();
    EXPECT_EQ(h.record().star, 210);
    EXPECT_EQ(h.record().dayShopDatas[0].isSell, 1);
    EXPECT_EQ(ReadRecord(h.dataDir())->star, 210);
}

TEST(ShopScreenTest, DayOffersOfItemsThatDoNotExistTakeNothingAndStayOpen) {
    MyInfo info = SettledRecord();
    info.star = 500;
    info.dayShopDatas[0] = DayShopData("gem", 5, 0, 0);   // a damaged save
    // Card ids end at 27, so 31 names no card. The 500 stars would cover the price of 100, which
    // means that only the unknown item can stop this sale.
    info.dayShopDatas[1] = DayShopData("31", 2, 0, 100);
    Harness h(WithRecord(info));
    auto* shop = h.gm().shop().shopPanel;
    h.gm().ShopBtnClick();
    h.RunFrames(2);
    shop->dayShop->buyPanels[0]->BuyBtnClick();
    EXPECT_EQ(h.record().dayShopDatas[0].isSell, 0);
    shop->dayShop->buyPanels[1]->BuyBtnClick();
    shop->buyOkPanel->BuyBtnClick();
    EXPECT_EQ(h.record().star, 500);
    // A refused offer must not be marked as sold, just as no stars may be taken for it.
    EXPECT_EQ(h.record().dayShopDatas[1].isSell, 0);
}

TEST(ShopScreenTest, TheDayChangeReopensAndRedrawsTheOffersShown) {
    MyInfo info = SettledRecord();
    for (auto& d : info.dayShopDatas) d.isSell = 1;
    // Any draw replaces this id, which tells a real redraw from offers that were merely unlocked.
    info.dayShopDatas[1] = DayShopData("zz", 1, 1, 50);  // not a card any draw gives
    Harness h(WithRecord(info));
    auto* shop = h.gm().shop().shopPanel;
    h.gm().ShopBtnClick();
    h.RunFrames(2);
    ASSERT_TRUE(shop->dayShop->lockImages[1]->activeSelf());
    // The day change is triggered directly while the shop is open, so the panels have to follow
    // the record without being reopened.
    h.gm().shop().DayOff();
    h.RunFrames(2);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(h.record().dayShopDatas[i].isSell, 0) << i;
    EXPECT_NE(h.record().dayShopDatas[1].itemID, "zz");
    // Only the first four offers are compared with their panels, while the loop above checks five
    // entries in the record.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shop->dayShop->buyPanels[i]->itemID, h.record().dayShopDatas[i].itemID) << i;
        EXPECT_FALSE(shop->dayShop->lockImages[i]->activeSelf()) << i;
    }
    EXPECT_EQ(ReadRecord(h.dataDir())->dayShopDatas[3].isSell, 0);
}

TEST(ShopScreenTest, TheShopPausesTheGameAndTheBackKeyClosesIt) {
    Harness h(WithRecord(SettledRecord()));
    h.gm().ShopBtnClick();
    h.RunFrames(2);
    // The pause flag is static and belongs to the class, so it is read without going through the
    // harness's game manager.
    EXPECT_TRUE(GameManager::isStop);
    // The back key has to do both: hide the shop and let the game run on.
    h.Back();
    h.RunFrames(2);
    EXPECT_FALSE(h.gm().shop().shopPanel->activeSelf());
    EXPECT_FALSE(GameManager::isStop);
}

// The purse reads the same on every screen that sells: stars first, then diamonds, each beside its icon.
TEST(BackgroundTest, TheShopAndTheBackgroundViewShowThePurseInTheSameOrder) {
    MyInfo info = SettledRecord();
    info.star = 2400;
    info.diamond = 420;
    Harness h(WithRecord(info));
    h.gm().ShopBtnClick();
    h.RunFrames(2);
    auto* shop = h.gm().shop().shopPanel;
    // The label's parent is measured, not the label, because the parent places the number and its
    // icon together. Positions are local, so the two screens can be compared.
    const float shopStar = shop->starText->owner->GetParent()->localPosition.x;
    const float shopDia = shop->diaText->owner->GetParent()->localPosition.x;
    EXPECT_EQ(shop->starText->GetText(), "2400");
    EXPECT_EQ(shop->diaText->GetText(), "420");
    // The shop is hidden before the background view opens; the positions read from it are kept in
    // the two floats.
    shop->SetActive(false);
    h.gm().BGBtnClick();
    h.RunFrames(2);
    auto* view = h.gm().shop().bGPanel;
    EXPECT_EQ(view->starText->GetText(), "2400");
    EXPECT_EQ(view->diaText->GetText(), "420");
    // The order is checked once on the shop; the two equalities below carry it over to the
    // background view.
    EXPECT_LT(shopStar, shopDia);
    EXPECT_FLOAT_EQ(view->starText->owner->GetParent()->localPosition.x, shopStar);
    EXPECT_FLOAT_EQ(view->diaText->owner->GetParent()->localPosition.x, shopDia);
}

TEST(BackgroundTest, ANewPlayerOwnsTheFirstBackgroundAndTheFrameMarksIt) {
    Harness h(WithRecord(SettledRecord()));
    h.gm().BGBtnClick();
    auto* view = h.gm().shop().bGPanel;
    ASSERT_TRUE(view->activeSelf());
    int locks = 0;
    for (auto* e : view->bGSelectPanels) locks += e->lockObj->activeSelf() ? 1 : 0;
    // Five locked entries with the frame on entry 0 leave the first background as the one a new
    // player owns.
    EXPECT_EQ(locks, 5);
    // The frame is a single object that is moved under the chosen entry, so its parent tells which
    // background is selected.
    EXPECT_EQ(view->outlineObj->GetParent(), view->bGSelectPanels[0]);
}

TEST(BackgroundTest, BuyingDoesNotChooseAndChoosingShowsItEverywhereAfterARestart) {
    MyInfo info = SettledRecord();
    // Exactly the price, so the purse must end at 0.
    info.diamond = 200;  // background 4 costs 200 diamonds
    Harness h(WithRecord(info));
    auto* view = h.gm().shop().bGPanel;
    h.gm().BGBtnClick();
    BGSelectPanel* entry = view->bGSelectPanels[4];
    entry->BuyBtnClick();
    ASSERT_TRUE(view->bGBuyPanel->activeSelf());
    view->bGBuyPanel->BuyBtnClick();
    EXPECT_EQ(h.record().diamond, 0);
    EXPECT_EQ(h.record().bgs[4], 1);
    EXPECT_FALSE(entry->lockObj->activeSelf());
    EXPECT_EQ(ReadRecord(h.dataDir())->bgs[4], 1);
    EXPECT_EQ(view->outlineObj->GetParent(), view->bGSelectPanels[0]);  // bought, not chosen
    // Ownership is kept in the record, but the choice is kept in the preferences under BG. Buying
    // writes only the first, so the choice still reads 0.
    EXPECT_EQ(h.gm().prefs().GetInt("BG", 0), 0);

    // The same entry has two buttons: BuyBtnClick opens the purchase, while this one selects a
    // background that is already owned.
    entry->BtnClick();
    EXPECT_EQ(h.gm().prefs().GetInt("BG", 0), 4);
    EXPECT_EQ(view->outlineObj->GetParent(), entry);
    EXPECT_EQ(h.gm().shop().mainBackground->picture, "bg/4");
    // After the restart the picture can only come from the stored choice, so this also proves that
    // the preference was written to disk.
    h.Relaunch();
    EXPECT_EQ(h.gm().shop().mainBackground->picture, "bg/4");
    // The full screens show the chosen background behind their veil too.
    ASSERT_GE(h.gm().shop().bgs.size(), 2u);
    for (const eng::Image* image : h.gm().shop().bgs) EXPECT_EQ(image->picture, "bg/4");
}

TEST(BackgroundTest, ShortOfStarsWarnsAndTheBuyPanelStays) {
    MyInfo info = SettledRecord();
    info.star = 2999;  // background 1 costs 3000 stars
    Harness h(WithRecord(info));
    auto* view = h.gm().shop().bGPanel;
    h.gm().BGBtnClick();
    view->bGSelectPanels[1]->BuyBtnClick();
    view->bGBuyPanel->BuyBtnClick();
    EXPECT_EQ(h.record().star, 2999);
    EXPECT_EQ(h.record().bgs[1], 0);
    // Unlike the shop's confirmation, this panel stays open behind the warning when the purse is
    // too small.
    EXPECT_TRUE(view->bGBuyPanel->activeSelf());
    ASSERT_TRUE(WarningPanel::Instance->activeSelf());
    EXPECT_EQ(WarningPanel::Instance->id, 0);
}

TEST(BackgroundTest, AChoiceNamingNoBackgroundShowsTheFirst) {
    HarnessOptions o = WithRecord(SettledRecord());
    // The harness is told not to start the game by itself, so the launch below is explicit.
    o.launch = false;
    Harness h(o);
    h.Launch();
    h.gm().prefs().SetInt("BG", 2);
    // SetBG takes its choice from the preferences, so setting the value and calling it again is
    // enough, without a restart.
    h.gm().shop().SetBG();
    EXPECT_EQ(h.gm().shop().mainBackground->picture, "bg/2");
    // Background 2 is on screen at this moment, so bg/0 can only appear if the unknown number 17
    // falls back to the first background; ignoring it would leave bg/2.
    h.gm().prefs().SetInt("BG", 17);
    h.gm().shop().SetBG();
    EXPECT_EQ(h.gm().shop().mainBackground->picture, "bg/0");
}

}  // namespace
}  // namespace purr

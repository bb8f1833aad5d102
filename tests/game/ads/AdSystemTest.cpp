// The rewarded-advert service: fallback orders, the house advert, when rewards are paid and which.
#include <gtest/gtest.h>

#include <string>

#include "game/ads/ScriptedNetworks.h"
#include "engine/Scene.h"
#include "game/ads/HouseAd.h"
#include "game/shop/WarningPanel.h"

namespace purr {
namespace {

using adtest::Networks;

// Reads Instance anew on each call, because a new Harness is built for each test and, in some
// tests, for each round of a loop. Call it only while a Harness is running.
AdSystem& Ads() { return *AdSystem::Instance; }

// Arms each network as loaded or not, for the next ShowAd.
void Arm(const Networks& n, bool orbit, bool admob, bool facebook) {
    n.orbit->ready = orbit;
    // The flag has to be set before the request: the scripted advert copies it when Load runs, so
    // changing it later does not affect an advert already requested.
    n.admob->loads = admob;
    Ads().AdmobRequestVideo();
    n.audience->loads = facebook;
    Ads().FacebookInit();
    // Clears both flags so that an advert requested later, during ShowAd or after a close, does
    // not load. The adverts requested above keep the state they were given.
    n.admob->loads = n.audience->loads = false;
}

TEST(AdSystem, EachFallbackOrderShowsTheFirstLoadedNetworkElseTheHouseAdvert) {
    // The order each adSequence value tries: O Orbit, A AdMob, F Audience Network.
    const char* kOrders[9] = {"O", "A", "AF", "AO", "AFO", "F", "FA", "FO", "FAO"};
    for (int seq = 0; seq < 9; ++seq) {
        Networks n;
        Harness h(n.Options());
        h.RunFrames(2);
        Ads().adSequence = seq;
        // The three low bits of the counter give all eight combinations. For example, 5 means
        // Orbit and Audience Network are loaded and AdMob is not, so order "AF" passes over AdMob
        // and expects F.
        for (int loaded = 0; loaded < 8; ++loaded) {
            const bool o = loaded & 1, a = loaded & 2, f = loaded & 4;
            Arm(n, o, a, f);
            // The counts are taken after Arm, which requests adverts itself, so the differences
            // below come from ShowAd alone.
            const int orbitShows = n.orbit->shows, admobShows = n.admob->shows, fbShows = n.audience->shows;
            const int admobCreated = n.admob->created, fbCreated = n.audience->created;
            Ads().ShowAd([] {});
            // Stays "house" when no network in this order is loaded, even if one outside it is:
            // order "O" with only AdMob loaded still expects the house advert.
            std::string expect = "house";
            for (const char* c = kOrders[seq]; *c; ++c)
                if ((*c == 'O' && o) || (*c == 'A' && a) || (*c == 'F' && f)) {
                    expect = std::string(1, *c);
                    break;
                }
            std::string shown = n.orbit->shows > orbitShows   ? "O"
                                : n.admob->shows > admobShows ? "A"
                                : n.audience->shows > fbShows ? "F"
                                : Ads().houseAd->IsShowing()  ? "house"
                                                              : "none";
            EXPECT_EQ(shown, expect) << "sequence " << seq << " loaded o" << o << " a" << a << " f" << f;
            // A network tried before the one shown, without an advert, is asked for a new one.
            for (const char* c = kOrders[seq]; *c && std::string(1, *c) != expect; ++c) {
                // When the house advert is expected, no single letter equals "house", so the loop
                // runs through the entire order and each network in it must have asked for a new
                // advert.
                if (*c == 'A') {
                    EXPECT_EQ(n.admob->created, admobCreated + 1) << "sequence " << seq;
                }
                if (*c == 'F') {
                    EXPECT_EQ(n.audience->created, fbCreated + 1) << "sequence " << seq;
                }
            }
            // The next round reads IsShowing to tell what was shown, so a house advert left open
            // would be mistaken for that round's result.
            if (Ads().houseAd->IsShowing()) Ads().houseAd->CloseBtnClick();
            n.orbit->pending = nullptr;
            h.RunFrames(1);
        }
    }
}

TEST(AdSystem, AnOrderOutsideTheTableStoresTheRewardAndShowsNothing) {
    Networks n;
    Harness h(n.Options());
    h.RunFrames(2);
    // Orbit has an advert ready, so showing nothing must come from the order value 9, one past the
    // last entry of the table, and not from a lack of adverts.
    n.orbit->ready = true;
    Ads().adSequence = 9;
    bool paid = false;
    Ads().ShowAd([&] { paid = true; });
    EXPECT_TRUE(Ads().RewardCallBack != nullptr);
    EXPECT_EQ(n.orbit->shows, 0);
    EXPECT_FALSE(Ads().houseAd->IsShowing());
    EXPECT_FALSE(WarningPanel::Instance->activeSelf());
    h.RunSeconds(1);
    EXPECT_FALSE(paid);
}

TEST(AdSystem, RewardsArriveAtOnceForOrbitAndAfterATenthOfAGameSecondForTheOthers) {
    Networks n;
    Harness h(n.Options());
    h.RunFrames(2);
    struct Case {
        int sequence;
        bool delayed;
    };
    // Orders 0, 1 and 5 each try a single network, so the advert ended below is the one that was
    // shown.
    for (Case c : {Case{0, false}, Case{1, true}, Case{5, true}}) {
        Arm(n, true, true, true);
        Ads().adSequence = c.sequence;
        int paid = 0;
        Ads().ShowAd([&] { ++paid; });
        if (c.sequence == 0) n.orbit->End(ads::ShowResult::Finished);
        if (c.sequence == 1) n.admob->Finish();
        if (c.sequence == 5) n.audience->Finish();
        EXPECT_EQ(paid, c.delayed ? 0 : 1) << "sequence " << c.sequence;
        h.RunSeconds(0.05);
        EXPECT_EQ(paid, c.delayed ? 0 : 1) << "sequence " << c.sequence;
        // Brings the total to 0.15 game seconds, past the tenth of a second at which a delayed
        // reward is due; the check before it stood at 0.05.
        h.RunSeconds(0.1);
        EXPECT_EQ(paid, 1) << "sequence " << c.sequence;  // and only once
        h.RunSeconds(1);
        EXPECT_EQ(paid, 1) << "sequence " << c.sequence;
    }
}

TEST(AdSystem, SkippedOrFailedAdvertsPayNothingAndEveryCloseResetsTheTimeScale) {
    Networks n;
    Harness h(n.Options());
    h.RunFrames(2);
    for (int outcome = 0; outcome < 3; ++outcome) {
        Arm(n, true, true, true);
        int paid = 0;
        Ads().adSequence = outcome == 0 ? 0 : outcome == 1 ? 1 : 5;
        Ads().ShowAd([&] { ++paid; });
        // Set after ShowAd, so a reset made while opening the advert could not satisfy the check
        // below; it has to come from the advert's end.
        h.scene().clock().timeScale = 2;  // as a fast boost would have it
        if (outcome == 0) n.orbit->End(ads::ShowResult::Skipped);
        if (outcome == 1) n.admob->Skip();
        if (outcome == 2) n.audience->Fail();
        h.RunFrames(2);
        EXPECT_EQ(paid, 0) << "outcome " << outcome;
        EXPECT_FLOAT_EQ(h.scene().clock().timeScale, 1) << "outcome " << outcome;
        EXPECT_FLOAT_EQ(h.scene().clock().fixedDeltaTime, 0.02f);
    }
    // AdMob asks for its next advert once one is closed.
    const int created = n.admob->created;
    Arm(n, false, true, false);
    Ads().adSequence = 1;
    Ads().ShowAd([] {});
    n.admob->Skip();
    // One request comes from Arm and the second from the close. Showing a loaded advert adds none.
    EXPECT_EQ(n.admob->created, created + 2);
}

TEST(AdSystem, ASecondShowAdBeforeTheFirstEndsReplacesThePendingReward) {
    Networks n;
    Harness h(n.Options());
    h.RunFrames(2);
    Arm(n, false, true, false);
    Ads().adSequence = 1;
    int first = 0, second = 0;
    Ads().ShowAd([&] { ++first; });
    Ads().ShowAd([&] { ++second; });  // AdMob has nothing more: the house advert shows
    // Finish reports through the newest advert's handlers, which the second ShowAd's failed try
    // has replaced. The reward paid is the one pending at that moment, not the one given when the
    // advert opened.
    n.admob->Finish();
    // Long enough for the delayed AdMob reward but far short of the house advert's five-second
    // countdown, so the payment counted here is AdMob's.
    h.RunSeconds(0.2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(AdSystem, WithoutNetworksTheHouseAdvertPaysOnlyWhenItsCountdownEnds) {
    struct Case {
        const char* how;  // "watch", "close", "back"
        bool paid;
    };
    for (Case c : {Case{"watch", true}, Case{"close", false}, Case{"back", false}}) {
        Harness h;  // no network linked, as on desktop
        h.RunFrames(2);
        int paid = 0;
        AdSystem::Instance->ShowAd([&] { ++paid; });
        HouseAd* house = AdSystem::Instance->houseAd;
        ASSERT_TRUE(house->IsShowing()) << c.how;
        // At double speed a countdown on game time would be 4.1 seconds in at the next check and
        // could not read "3", so this proves that it follows real time.
        h.scene().clock().timeScale = 2;
        h.RunRealSeconds(2.05);  // clear of the whole second, where the summed steps may fall either side
        EXPECT_EQ(house->countText->GetText(), "3") << c.how;
        if (std::string(c.how) == "close") h.Tap(house->closeBtn);
        if (std::string(c.how) == "back") h.Back();
        // Reaches 4.9 real seconds, just before the countdown ends; the next step reaches 5.1,
        // just after it. Together they pin the payment to the end of the five seconds.
        h.RunRealSeconds(2.85);
        EXPECT_EQ(paid, 0) << c.how;
        h.RunRealSeconds(0.2);
        EXPECT_EQ(paid, c.paid ? 1 : 0) << c.how;
        EXPECT_FALSE(house->IsShowing()) << c.how;
        h.RunFrames(2);
        EXPECT_FLOAT_EQ(h.scene().clock().timeScale, 1) << c.how;
    }
}

TEST(AdSystem, NoAdvertAtAllRaisesTheAdvertWarning) {
    Harness h;
    h.RunFrames(2);
    // This Harness links no network, so turning the house adverts off leaves ShowAd with nothing
    // to show.
    AdSystem::Instance->houseAds = false;
    h.scene().clock().timeScale = 2;
    bool paid = false;
    AdSystem::Instance->ShowAd([&] { paid = true; });
    EXPECT_TRUE(WarningPanel::Instance->activeSelf());
    EXPECT_EQ(WarningPanel::Instance->id, 2);
    // The time scale goes back to 1 on this path too, although no advert opened and so none will
    // close.
    EXPECT_FLOAT_EQ(h.scene().clock().timeScale, 1);
    h.RunSeconds(1);
    EXPECT_FALSE(paid);
}

}  // namespace
}  // namespace purr

namespace purr {
namespace {

TEST(AdSystem, TheHouseAdvertTakesTurnsAndSkipsASiblingGameAlreadyInstalled) {
    HarnessOptions o;
    o.crossPromotion = true;  // the sibling games' counters as a player has them
    Harness h(o);
    h.RunFrames(2);
    h.scene().prefs().SetInt("FirstQuince", 99999);  // installed from its recommendation
    HouseAd* house = AdSystem::Instance->houseAd;
    std::vector<std::string> titles;
    // Six shows cover one full round and the start of the next: with Quince left out a round has
    // five turns, so index 5 repeats index 0.
    for (int i = 0; i < 6; ++i) {
        AdSystem::Instance->ShowAd([] {});
        titles.push_back(house->titleText->GetText());
        house->CloseBtnClick();
        h.RunFrames(1);
    }
    EXPECT_EQ(titles[0], "Mossharbor");
    for (const auto& t : titles) EXPECT_NE(t, "Quince");
    EXPECT_EQ(titles[1], "Double Cash");  // then this game's boosts in turn
    EXPECT_EQ(titles[5], "Mossharbor");
}

}  // namespace
}  // namespace purr

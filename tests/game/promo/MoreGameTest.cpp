// Cross-promotion and the review request on the real scene: which sibling is recommended, how often,
// the counters in the preferences, the install and review links.
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/promo/MoreGame.h"
#include "game/spine/SpineTestUtil.h"
#include "harness/Harness.h"

namespace purr {
namespace {

// The record is captured by value because the lambda runs later, when the harness fills its data
// directory, and the local info is gone by then.
HarnessOptions Promoting(int stage) {
    HarnessOptions o;
    o.crossPromotion = true;
    MyInfo info = SettledRecord();
    info.stage = stage;
    o.prepare = [info](const std::filesystem::path& dir) { WriteRecord(dir, info); };
    return o;
}

// Opens a second Prefs object on the file in the data directory, so it sees what has been flushed,
// not what the running game holds in memory. The result -7 means the key is not in the file.
int PrefOnDisk(const Harness& h, const char* key) {
    eng::Prefs prefs;
    prefs.Open(h.dataDir() / eng::kPrefsFileName);
    return prefs.GetInt(key, -7);
}

TEST(MoreGameTest, TheSiblingFollowsTheCounters) {
    MoreGame m;
    // The limit is exclusive: a sibling whose counter is 2 can still be chosen, one at 3 is out.
    m.뜨는횟수 = 3;
    struct Case {
        int quince, mossharbor, coin, expected;
    };
    // The coin matters only while both counters are below the limit. At 3/0 both coins give
    // sibling 1, at 0/3 coin 1 still gives sibling 0, and with both used up the answer is -1.
    for (Case c : {Case{0, 0, 0, 0}, Case{0, 0, 1, 1}, Case{2, 2, 1, 1}, Case{3, 0, 0, 1}, Case{3, 0, 1, 1},
                   Case{0, 3, 1, 0}, Case{99999, 2, 0, 1}, Case{3, 3, 0, -1}, Case{99999, 99999, 1, -1}})
        EXPECT_EQ(m.Choose(c.quince, c.mossharbor, c.coin), c.expected)
            << c.quince << "/" << c.mossharbor << " coin " << c.coin;
}

TEST(MoreGameTest, FromStageEightTheChanceDecidesAndTheFirstShowingIsCounted) {
    Harness h(Promoting(8));
    h.RunFrames(2);
    EXPECT_TRUE(h.HasLogLine("스테이지 = 8"));
    MoreGame* m = MoreGame::Instance;
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->시작);
    ASSERT_EQ(m->뜰확률, 30);
    // Draws 0..30 of 0..99 show it: 31 in 100 on average.
    m->뜨는횟수 = 1 << 30;
    int shown = 0;
    const int kTries = 2000;
    for (int i = 0; i < kTries; ++i) {
        // Hidden before each check, so that an active panel can only come from the call that
        // follows.
        m->firstMoreGamePanel->SetActive(false);
        m->Check();
        shown += m->firstMoreGamePanel->activeSelf() ? 1 : 0;
    }
    // The expected count is 2000 * 31 / 100 = 620 with a standard deviation of about 21, so the
    // margin of 80 is nearly four deviations wide.
    EXPECT_NEAR(shown, kTries * 31 / 100, 80);
    m->firstMoreGamePanel->SetActive(false);
    h.RunFrames(1);

    // Off, or before stage 8: never.
    m->시작 = false;
    // With the chance still at 31 in 100, fifty checks in a row without a showing would be next to
    // impossible by luck, so a hidden panel means that the switch holds.
    for (int i = 0; i < 50; ++i) m->Check();
    EXPECT_FALSE(m->firstMoreGamePanel->activeSelf());
    m->시작 = true;
    // The switch is on again here, so the stage alone keeps the panel hidden.
    h.record().stage = 7;
    for (int i = 0; i < 50; ++i) m->Check();
    EXPECT_FALSE(m->firstMoreGamePanel->activeSelf());
}

TEST(MoreGameTest, ShowingCountsAndInstallingStopsTheRecommendationAndOpensTheStorePage) {
    Harness h(Promoting(7));  // no recommendation at this start
    h.RunFrames(2);
    MoreGame* m = MoreGame::Instance;
    auto* panel = m->firstMoreGamePanel;
    ASSERT_FALSE(panel->activeSelf());
    h.record().stage = 12;
    // The draw is random, so the check repeats until it succeeds; 200 misses in a row are
    // practically ruled out.
    for (int i = 0; i < 200 && !panel->activeSelf(); ++i) m->Check();
    ASSERT_TRUE(panel->activeSelf());
    // The id links everything about a sibling: its counter key, its picture and its store link are
    // looked up with the same index.
    const int id = panel->id;
    const char* key = MoreGame::kCounterKeys[static_cast<std::size_t>(id)];
    const char* other = MoreGame::kCounterKeys[static_cast<std::size_t>(1 - id)];
    h.RunFrames(2);
    EXPECT_EQ(PrefOnDisk(h, key), 1) << "counted and flushed on the first showing";
    EXPECT_EQ(PrefOnDisk(h, other), -7);
    EXPECT_EQ(panel->titleText->GetText(), "More Game");
    EXPECT_EQ(panel->playgameText->GetText(), "Install Now");
    EXPECT_EQ(panel->gameImage->picture, "promo/" + std::to_string(id));
    h.RunSeconds(0.4);
    h.Tap(panel->installBtn);
    // The installed mark replaces the count of 1 under the same key, and it is on disk right after
    // the tap.
    EXPECT_EQ(PrefOnDisk(h, key), MoreGame::kInstalled);
    ASSERT_EQ(h.platform().OpenedUrls().size(), 1u);
    EXPECT_EQ(h.platform().OpenedUrls().front(), m->AndroidURL[static_cast<std::size_t>(id)]);
    h.RunSeconds(0.5);
    EXPECT_FALSE(panel->activeSelf());
}

TEST(MoreGameTest, InABrowserOnlyASiblingWithAWebPageIsOfferedAndInstallOpensThatPage) {
    struct Case {
        const char* what;
        std::vector<std::string> webURL;
        int offered;  // the one sibling ever shown, -1 none
    };
    // An empty list means that the panel's own WebURL stays as it is. The last case is shorter
    // than the number of siblings, so a missing entry has to count like an empty one.
    const Case cases[] = {
        {"the shipped settings: no sibling has a web page", {}, -1},
        {"only the second has one", {"", "https://example.org/mossharbor"}, 1},
        {"only the first has one", {"https://example.org/quince"}, 0},
    };
    for (const auto& c : cases) {
        HarnessOptions o = Promoting(7);
        o.services.inBrowser = true;
        Harness h(o);
        h.RunFrames(2);
        MoreGame* m = MoreGame::Instance;
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->inBrowser);
        if (!c.webURL.empty()) m->WebURL = c.webURL;
        // A limit this high keeps the counters from ending the offers during the 300 checks.
        m->뜨는횟수 = 1 << 30;
        h.record().stage = 12;
        auto* panel = m->firstMoreGamePanel;
        int shown[2] = {0, 0};
        for (int i = 0; i < 300; ++i) {
            panel->SetActive(false);
            m->Check();
            if (panel->activeSelf()) ++shown[panel->id];
        }
        // The comparison works both ways: the offered sibling must turn up and the other must not.
        // With -1 neither id matches, so both counts must be zero.
        for (int id = 0; id < 2; ++id)
            EXPECT_EQ(shown[id] > 0, id == c.offered) << c.what << ": sibling " << id << " shown " << shown[id];
        if (c.offered < 0) continue;
        panel->SetActive(false);
        // The last of the 300 checks may have drawn no showing, so the panel is brought up afresh
        // before the tap.
        for (int i = 0; i < 300 && !panel->activeSelf(); ++i) m->Check();
        h.RunSeconds(0.4);
        h.Tap(panel->installBtn);
        ASSERT_EQ(h.platform().OpenedUrls().size(), 1u) << c.what;
        EXPECT_EQ(h.platform().OpenedUrls().front(), c.webURL[static_cast<std::size_t>(c.offered)]) << c.what;
    }
}

TEST(MoreGameTest, ReviewOpensTheStorePageRemembersItAndClosesASecondLater) {
    Harness h(Promoting(12));
    h.RunFrames(2);
    ReviewPanel* review = MoreGame::Instance->reviewPanel;
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->reviewURL.rfind("https://", 0), 0u) << "the platform opens https links only";
    review->SetActive(true);
    h.RunSeconds(0.4);
    EXPECT_EQ(review->okText->GetText(), "Review");
    h.ClearSounds();
    review->ReviewBtnClick();
    EXPECT_EQ(h.CountSound("Button"), 1);
    EXPECT_EQ(PrefOnDisk(h, "review"), 1);
    ASSERT_EQ(h.platform().OpenedUrls().size(), 1u);
    EXPECT_EQ(h.platform().OpenedUrls().front(), review->reviewURL);
    // The two waits bracket the closing: the panel is still open after 0.8 seconds and gone after
    // 1.6.
    h.RunRealSeconds(0.8);
    EXPECT_TRUE(review->activeSelf());
    h.RunRealSeconds(0.8);
    EXPECT_FALSE(review->activeSelf());
}

}  // namespace
}  // namespace purr

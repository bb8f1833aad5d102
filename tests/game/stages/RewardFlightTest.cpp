// Reward flights and counters: when stars, diamonds and cash are credited, the plus label, a flight
// taken over by another, and the big announcement's timing.
#include <cmath>
#include <functional>
#include <vector>

#include "game/core/NumberFormat.h"
#include "game/stages/StageFixture.h"
#include "game/stages/StageFlow.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PanelStack.h"
#include "game/ui/RewardView.h"
#include "game/ui/Rewards.h"

using RewardFlightTest = StageTest;

// Diamonds split their two effects: FlyProc adds them to the record inside the call, while the
// "+100" label stays hidden until the pieces have flown home. The second argument picks the money,
// 2 for diamonds here and 0 for cash in the tests below.
TEST_F(RewardFlightTest, DiamondsAtOnceAndTheirLabelAfterLanding) {
    const int diamonds = info().diamond;
    gm().rewards().FlyProc(100, 2, gm().stages().stageDescs[2]);
    EXPECT_EQ(info().diamond, diamonds + 100) << "diamonds are in the record before the flight";
    EXPECT_GE(h.CountSound("ShopValue"), 1);
    eng::Label* label = gm().rewards().rewardView->shopValueText;
    EXPECT_FALSE(label->owner->activeSelf());
    // The two stages add up to 1.7 s, so this looks 0.1 s after the latest landing, while the
    // label is still up; 0.6 s later it must be gone.
    h.RunSeconds(1.8);  // the scatter (0.4 s) and the longest flight home (1.3 s)
    EXPECT_TRUE(label->owner->activeSelf());
    EXPECT_EQ(label->GetText(), "+100");
    EXPECT_EQ(gm().rewards().rewardView->shopValueIcon->picture, gm().rewards().rewardView->moneySprites[2]);
    h.RunSeconds(0.6);
    EXPECT_FALSE(label->owner->activeSelf());
}

TEST_F(RewardFlightTest, CashOnlyWhenItsFlightHasLanded) {
    const int cash = info().cash;
    gm().rewards().FlyProc(50, 0, gm().stages().stageDescs[2]);
    // At 0.35 s the pieces are still in their 0.4 s scatter, so cash credited by now would have
    // come before any landing.
    h.RunSeconds(0.35);
    EXPECT_EQ(info().cash, cash);
    h.RunSeconds(1.5);  // every piece home, then the cash label rises and the counter pops
    h.RunSeconds(0.5);
    EXPECT_EQ(info().cash, cash + 50);
}

// Cash is added only on landing, so a flight cut short could lose its amount. The second call
// comes at 0.3 s, before the first has paid, and the sum must be 50 + 70 = 120: 70 would mean the
// first was dropped, more than 120 that one was paid twice.
TEST_F(RewardFlightTest, AFlightTakenOverStillCreditsItsCash) {
    const int cash = info().cash;
    gm().rewards().FlyProc(50, 0, gm().stages().stageDescs[0]);
    h.RunSeconds(0.3);
    gm().rewards().FlyProc(70, 0, gm().stages().stageDescs[4]);  // takes the same pieces over
    h.RunSeconds(2.5);
    EXPECT_EQ(info().cash, cash + 120);
}

TEST_F(RewardFlightTest, StarsAtOnceAndTheStarPiecesComeHome) {
    const int stars = info().star;
    gm().rewards().StarProc(180);
    EXPECT_EQ(info().star, stars + 180);
    h.RunSeconds(1.7);
    EXPECT_EQ(gm().rewards().rewardView->starValueText->GetText(), "+180");
    for (eng::Object* s : gm().rewards().rewardView->starObjs) EXPECT_FALSE(s->activeSelf());
}

TEST_F(RewardFlightTest, StarsAndDiamondsLandOnTheirCountersWhichShowThemOnceTheFlightLands) {
    struct Case {
        const char* what;
        std::function<void()> fly;
        std::function<eng::Label*()> counter;
        // Read through a function because the record changes during the case; the final check
        // needs the amount after the credit.
        std::function<int()> value;
        std::function<eng::Label*()> plus;  // the "+amount" label of this money
    };
    const std::vector<Case> cases = {
        {"stars of a clear", [&] { gm().rewards().StarProc(180); },
         [&] { return gm().panelStack().mainScreen->starText; }, [&] { return info().star; },
         [&] { return gm().rewards().rewardView->starValueText; }},
        {"diamonds", [&] { gm().rewards().FlyProc(100, 2, gm().stages().stageDescs[2]); },
         [&] { return gm().panelStack().mainScreen->diamondText; }, [&] { return info().diamond; },
         [&] { return gm().rewards().rewardView->shopValueText; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the flight starts, since the record changes at once and only the counter's
        // text lags behind it.
        const std::string before = c.counter()->GetText();
        c.fly();
        h.RunSeconds(0.2);
        EXPECT_EQ(c.counter()->GetText(), before) << "still in flight";
        // The "+amount" rises from the counter it adds to, not from a button across the screen.
        int guard = 0;
        while (!c.plus()->owner->activeSelf() && guard++ < 240) h.RunFrames(1);
        // The wait above gives up after 240 frames, so this stops the test before positions of a
        // label that never appeared are compared.
        ASSERT_TRUE(c.plus()->owner->activeSelf());
        eng::Vec3 plus = c.plus()->owner->GetPosition(), counter = c.counter()->owner->GetParent()->GetPosition();
        EXPECT_LT(std::fabs(plus.x - counter.x), 150);
        EXPECT_LT(std::fabs(plus.y - counter.y), 150);
        h.RunSeconds(2.0);
        EXPECT_EQ(c.counter()->GetText(), NumberFormat::MoneyForm(c.value()));
        // Guards against a formatted text that reads the same before and after, which would let
        // the previous check pass without any update.
        EXPECT_NE(c.counter()->GetText(), before);
    }
}

TEST_F(RewardFlightTest, BigTextShowsForAboutTwoSeconds) {
    gm().rewards().BigTextProc("Stage 7");
    eng::Label* big = gm().rewards().rewardView->bigText;
    EXPECT_TRUE(big->owner->activeSelf());
    EXPECT_EQ(big->GetText(), "Stage 7");
    h.RunSeconds(1.15);
    EXPECT_FLOAT_EQ(big->owner->localScale.x, 1.0f);
    EXPECT_GT(big->color.a, 0.9f) << "held for a second after growing";
    h.RunSeconds(0.95);
    EXPECT_TRUE(big->owner->activeSelf()) << "still fading at 2.1 s";
    // This brings the total to 1.15 + 0.95 + 0.2 = 2.3 s, so the text has to vanish between 2.1
    // and 2.3 s.
    h.RunSeconds(0.2);
    EXPECT_FALSE(big->owner->activeSelf());
    // The fade lowers the label's alpha, so the colour must be restored or the next announcement
    // would start out faded.
    EXPECT_EQ(big->color, eng::Color::White());
}

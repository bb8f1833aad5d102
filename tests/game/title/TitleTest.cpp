// The title scene on the headless backend: the game loads behind it with a progress bar, the prompt
// and the touch arrive only once it is ready, the touch starts the game once; the logo by language;
// the canvas blend by screen shape.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/App.h"
#include "engine/DrawList.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/title/LoadingSceneManager.h"
#include "harness/Harness.h"

namespace purr {
namespace {

HarnessOptions OnTitle(std::vector<std::string> locales = {"en_US"}) {
    HarnessOptions o;
    o.startOnTitle = true;
    o.locales = std::move(locales);
    return o;
}

LoadingSceneManager* Title(Harness& h) {
    return dynamic_cast<LoadingSceneManager*>(h.scene().FindObject("LoadingSceneManager"));
}

TEST(TitleTest, TheGameLoadsBehindTheTitleAndStartsOnTheFirstTouchOnly) {
    Harness h(OnTitle());
    auto* title = Title(h);
    ASSERT_NE(title, nullptr);
    h.RunFrames(1);
    EXPECT_FALSE(title->TouchToStartText->owner->activeSelf());
    EXPECT_TRUE(title->progressObj->activeSelf());
    // A touch while the game is still loading does nothing.
    h.Tap(title->FullButton);
    float lastFill = title->progressFill->fillAmount;
    bool grew = false;
    for (int i = 0; i < 20 && !title->flagLoadScene; ++i) {
        h.RunFrames(1);
        grew |= title->progressFill->fillAmount > lastFill;
        lastFill = title->progressFill->fillAmount;
        EXPECT_EQ(h.scene().name, "Title");
    }
    EXPECT_TRUE(grew) << "the bar follows the load's steps";
    ASSERT_TRUE(title->flagLoadScene);
    h.RunFrames(2);
    EXPECT_FLOAT_EQ(title->progressFill->fillAmount, 1);
    EXPECT_TRUE(title->TouchToStartText->owner->activeSelf());
    EXPECT_FALSE(title->progressObj->activeSelf());
    EXPECT_EQ(title->TouchToStartText->GetText(), "Touch to start");
    EXPECT_FALSE(title->asyncOperation->allowSceneActivation) << "the early touch was not kept";
    // The prompt blinks as a whole: the drawn prompt fades out and back while the label's own colour
    // stays, so the outline (drawn at the item's alpha against the label's own) fades with the letters.
    float faintest = 1, brightest = 0;
    for (int i = 0; i < 130; ++i) {
        h.RunFrames(1);
        for (const eng::DrawItem& it : eng::BuildDrawList(h.scene()))
            if (it.object == title->TouchToStartText->owner && it.kind == eng::DrawItem::Kind::Label) {
                faintest = std::min(faintest, it.color.a / title->TouchToStartText->color.a);
                brightest = std::max(brightest, it.color.a / title->TouchToStartText->color.a);
            }
    }
    EXPECT_LT(faintest, 0.1f);
    EXPECT_GT(brightest, 0.9f);

    auto load = title->asyncOperation;
    h.Tap(title->FullButton);
    EXPECT_TRUE(load->allowSceneActivation);
    h.RunFrames(2);
    EXPECT_EQ(h.scene().name, "InGame");
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(h.gm().myInfo.stage, 1);
}

TEST(TitleTest, LogoFollowsTheStoredLanguageOrAKoreanDevice) {
    struct Case {
        std::vector<std::string> locales;
        int stored;  // -2: nothing stored
        bool korean;
    };
    for (const Case& c : {Case{{"ko_KR", "ko"}, -2, true}, Case{{"ko_KR"}, -1, true}, Case{{"ko_KR"}, 0, false},
                          Case{{"en_US"}, 1, true}, Case{{"en_US"}, -2, false}, Case{{"ja_JP"}, -2, false}}) {
        HarnessOptions o = OnTitle(c.locales);
        const int stored = c.stored;
        o.prepare = [stored](const std::filesystem::path& dir) {
            if (stored < -1) return;
            eng::Prefs prefs;
            prefs.Open(dir / eng::kPrefsFileName);
            prefs.SetInt("language", stored);
            prefs.Save();
        };
        Harness h(o);
        auto* title = Title(h);
        // The title's own table may store the device's language; the logo was chosen before that.
        h.RunFrames(1);
        EXPECT_EQ(title->FontLogo->picture, c.korean ? LoadingSceneManager::KoreanFontLogo
                                                     : LoadingSceneManager::DefaultFontLogo)
            << c.locales.front() << " stored " << c.stored;
    }
}

TEST(TitleTest, CanvasBlendsHalfwayOnScreensNarrowerThanSixteenByNine) {
    struct Case {
        int w, h;
        float match;
    };
    for (Case c : {Case{1080, 2160, 0.5f}, Case{1440, 1080, 0.5f}, Case{1919, 1080, 0.5f}, Case{1920, 1080, 0.0f},
                   Case{2560, 1080, 0.0f}})
        EXPECT_FLOAT_EQ(TitleScreenMatcher::MatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
}

}  // namespace
}  // namespace purr

// The atlas index, frame-time percentiles and the script chosen for shaping a label.
#include <gtest/gtest.h>

#include "platform/sdl/Atlas.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/TextRenderer.h"

namespace sdl {
namespace {

TEST(AtlasIndex, ReadsPagesAndSprites) {
    AtlasIndex index;
    std::vector<std::string> problems;
    // The four pages go through each load value used here and one entry without any; only the
    // second sets "free".
    ASSERT_TRUE(ParseAtlasIndex(R"({"pages": [{"file": "title.png", "w": 64, "h": 32, "load": "first"},
      {"file": "bg1.png", "w": 256, "h": 128, "load": "demand", "free": true},
      {"file": "main.png", "w": 256, "h": 64, "load": "behind"}, {"file": "misc.png", "w": 8, "h": 8}],
      "sprites": {"cat/0": {"page": 1, "x": 128, "y": 0, "w": 64, "h": 32}}})",
                                &index, &problems));
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(index.pages.size(), 4u);
    EXPECT_EQ(index.pages[1].file, "bg1.png");
    EXPECT_EQ(index.pages[1].w, 256);
    EXPECT_EQ(index.pages[1].h, 128);
    EXPECT_EQ(index.pages[0].load, PageLoad::First);
    EXPECT_EQ(index.pages[1].load, PageLoad::Demand);
    EXPECT_EQ(index.pages[2].load, PageLoad::Behind);
    EXPECT_EQ(index.pages[3].load, PageLoad::Demand) << "on demand unless said otherwise";
    EXPECT_TRUE(index.pages[1].free);
    EXPECT_FALSE(index.pages[0].free);
    // A sprite's page is a zero-based position in the pages list, so 1 means bg1.png. The region
    // ends at x 128 + 64 = 192, inside the page's 256.
    const auto& e = index.sprites.at("cat/0");
    EXPECT_EQ(e.page, 1);
    EXPECT_EQ(e.x, 128);
    EXPECT_EQ(e.w, 64);
    EXPECT_EQ(e.h, 32);
}

TEST(AtlasIndex, ABadEntryCostsOnlyThatPictureAndIsNamed) {
    // problemMentions is only a part of the expected message, enough to show that the right check
    // refused the entry.
    struct Case {
        const char* entry;
        const char* problemMentions;
    };
    // A number in quotes is not taken as a number, and an entry that is no object fails on its
    // first field, "page". On the 16 × 16 page, 12 + 8 = 20 and 9 + 8 = 17 both pass the edge. The
    // largest 32-bit int as a width is refused as "no area", like a zero width, and not by the
    // edge check.
    const Case cases[] = {
        {R"({"page": 3, "x": 0, "y": 0, "w": 8, "h": 8})", "page 3"},
        {R"({"page": 0, "x": 0, "y": 0, "w": 0, "h": 8})", "no area"},
        {R"({"page": 0, "x": -4, "y": 0, "w": 8, "h": 8})", "no area"},
        {R"({"page": 0, "x": 0, "y": 0, "w": 8})", "\"h\""},
        {R"({"page": "0", "x": 0, "y": 0, "w": 8, "h": 8})", "\"page\""},
        {R"([1, 2, 3])", "\"page\""},
        // The page is 16 × 16: a region past its edge would read another picture's pixels.
        {R"({"page": 0, "x": 12, "y": 0, "w": 8, "h": 8})", "outside its page"},
        {R"({"page": 0, "x": 0, "y": 9, "w": 8, "h": 8})", "outside its page"},
        {R"({"page": 0, "x": 0, "y": 0, "w": 2147483647, "h": 8})", "no area"},
    };
    for (const auto& c : cases) {
        // The faulty entry sits beside a valid one, so each case shows that parsing still succeeds
        // and keeps the good sprite.
        std::string text = std::string(R"({"pages": [{"file": "p.png", "w": 16, "h": 16}], "sprites": {
        "good": {"page": 0, "x": 0, "y": 0, "w": 4, "h": 4}, "bad": )") +
                           c.entry + "}}";
        AtlasIndex index;
        std::vector<std::string> problems;
        ASSERT_TRUE(ParseAtlasIndex(text, &index, &problems)) << c.entry;
        EXPECT_EQ(index.sprites.count("good"), 1u) << c.entry;
        EXPECT_EQ(index.sprites.count("bad"), 0u) << c.entry;
        ASSERT_EQ(problems.size(), 1u) << c.entry;
        // The quotes are part of the search: the message has to name the sprite as "bad", not
        // merely use the word.
        EXPECT_NE(problems[0].find("\"bad\""), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.problemMentions), std::string::npos) << problems[0];
    }
}

TEST(AtlasIndex, ABadPageEntryCostsOnlyThatPagesPictures) {
    // In turn: no width, a zero width, a width too large, a height given as text, and an unknown
    // load value. Each entry still has its file name, which the message uses; a page without
    // "file" makes the whole index fail instead.
    const char* cases[] = {
        R"({"file": "bad.png", "h": 16})",
        R"({"file": "bad.png", "w": 0, "h": 16})",
        R"({"file": "bad.png", "w": 100000, "h": 16})",
        R"({"file": "bad.png", "w": 16, "h": "16"})",
        R"({"file": "bad.png", "w": 16, "h": 16, "load": "later"})",
    };
    for (const char* page : cases) {
        // The faulty page is at position 1 and both bad sprites point to it, while "good" uses
        // page 0. Two sprites are needed to show that the problem is not repeated for each of
        // them.
        const std::string text = std::string(R"({"pages": [{"file": "good.png", "w": 16, "h": 16}, )") + page +
                                 R"(], "sprites": {"good": {"page": 0, "x": 0, "y": 0, "w": 4, "h": 4},
          "bad1": {"page": 1, "x": 0, "y": 0, "w": 4, "h": 4}, "bad2": {"page": 1, "x": 4, "y": 0, "w": 4, "h": 4}}})";
        AtlasIndex index;
        std::vector<std::string> problems;
        ASSERT_TRUE(ParseAtlasIndex(text, &index, &problems)) << page;
        EXPECT_EQ(index.sprites.count("good"), 1u) << page;
        EXPECT_EQ(index.sprites.count("bad1") + index.sprites.count("bad2"), 0u) << page;
        ASSERT_EQ(problems.size(), 1u) << page << ": one line for the page, not one per picture";
        EXPECT_NE(problems[0].find("bad.png"), std::string::npos) << problems[0];
    }
}

TEST(AtlasIndex, RefusesAnUnusableIndex) {
    // These faults leave no usable index: text that is not JSON, a wrong top-level type, "pages"
    // or "sprites" missing or "pages" of the wrong type, a page that is no object or has no file,
    // and file names that lead out of the folder.
    const char* cases[] = {
        "not json",
        R"([])",
        R"({"sprites": {}})",
        R"({"pages": "page0.png", "sprites": {}})",
        R"({"pages": [{"file": "page0.png", "w": 8, "h": 8}]})",
        R"({"pages": ["page0.png"], "sprites": {}})",
        R"({"pages": [{"w": 8, "h": 8}], "sprites": {}})",
        // Page files must lie beside the index.
        R"({"pages": [{"file": "../../etc/page.png", "w": 8, "h": 8}], "sprites": {}})",
        R"({"pages": [{"file": "/tmp/page.png", "w": 8, "h": 8}], "sprites": {}})",
        R"({"pages": [{"file": "..", "w": 8, "h": 8}], "sprites": {}})",
    };
    for (const char* text : cases) {
        AtlasIndex index;
        std::vector<std::string> problems;
        // Unlike a bad sprite or page size, these make the call return false, again with exactly
        // one reason.
        EXPECT_FALSE(ParseAtlasIndex(text, &index, &problems)) << text;
        EXPECT_EQ(problems.size(), 1u) << text;
    }
}

TEST(AtlasIndex, RefusesNestingPastTheLimitWithTheReason) {
    // The brackets balance, so the text is well-formed JSON and only its depth can be the reason
    // for refusal. A parser that recurses without a limit could run out of stack on such input.
    const std::string deep = "{\"pages\":[], \"sprites\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    AtlasIndex index;
    std::vector<std::string> problems;
    EXPECT_FALSE(ParseAtlasIndex(deep, &index, &problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("nested deeper than 64 levels"), std::string::npos) << problems[0];
}

TEST(FrameStats, NearestRankPercentilesOverTheRecentFrames) {
    FrameStats empty;
    // With no frames recorded the result is 0.
    EXPECT_EQ(empty.P50(), 0.0);

    FrameStats s(100);
    // Samples of 1 to 100 ms make rank and value agree: p50 is the 50th smallest, 0.050, and p99
    // the 99th, 0.099. Nothing is interpolated, and percentile 0 gives the first rank.
    for (int i = 1; i <= 100; ++i) s.Add(i / 1000.0);
    EXPECT_DOUBLE_EQ(s.P50(), 0.050);
    EXPECT_DOUBLE_EQ(s.P99(), 0.099);
    EXPECT_DOUBLE_EQ(s.Percentile(100), 0.100);
    EXPECT_DOUBLE_EQ(s.Percentile(0), 0.001);

    // The ring forgets the oldest frames: after 100 slow frames the fast start no longer counts.
    for (int i = 0; i < 100; ++i) s.Add(0.5);
    // Of the 200 frames added, Count reports only the 100 that the ring holds.
    EXPECT_EQ(s.Count(), 100u);
    EXPECT_DOUBLE_EQ(s.P50(), 0.5);
    // One long frame in a hundred shows in p99, not in p50.
    FrameStats spike(100);
    for (int i = 0; i < 99; ++i) spike.Add(0.016);
    spike.Add(0.2);
    EXPECT_DOUBLE_EQ(spike.P50(), 0.016);
    // 99.5 % of 100 samples is rounded up to rank 100, the long frame; rank 99 still holds 0.016.
    EXPECT_DOUBLE_EQ(spike.Percentile(99.5), 0.2);
}

TEST(FramePacing, VsyncOnlyWhereTheDisplayRefreshesAtTheTargetRate) {
    struct Case {
        // A refreshHz of 0 stands for an unknown rate and a targetFps of 0 for no cap; both give
        // vsync.
        int refreshHz, targetFps;
        bool vsync;
    };
    // One hertz either way still counts as a match, so 59 and 61 suit 60. At 75 Hz or more, vsync
    // would let frames come faster than a 60 fps target; at 30 Hz it would hold them below it.
    const Case cases[] = {
        {60, 60, true},   {59, 60, true},   {61, 60, true},   {0, 60, true},  // unknown rate
        {75, 60, false},  {120, 60, false}, {144, 60, false}, {30, 60, false},
        {144, 0, true},  // no cap: vsync is the only pacing
        {120, 120, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VsyncSuits(c.refreshHz, c.targetFps), c.vsync)
            << c.refreshHz << " Hz, " << c.targetFps << " fps";
}

TEST(TextScript, ShapesWithTheScriptOfTheFirstLetterThatNeedsOne) {
    struct Case {
        const char* text;
        // A four-letter ISO 15924 script code, the form in which text shapers take a script.
        const char* script;
    };
    // The first deciding letter settles it, so hiragana and katakana give different codes, while
    // simplified and traditional Chinese share Hani. Text with no such letter, even an empty
    // string, falls back to Latn.
    const Case cases[] = {
        {"고양이", "Hang"},
        {"Lv.3 레벨", "Hang"},  // digits and Latin do not decide
        {"ねこ", "Hira"},
        {"ネコ", "Kana"},
        {"猫咪", "Hani"},
        {"貓咪", "Hani"},
        {"Кошка", "Cyrl"},
        {"Mèo con dễ thương", "Latn"},  // Vietnamese is Latin with stacked marks
        {"12345", "Latn"},
        {"", "Latn"},
        {"\xff\xfe broken", "Latn"},  // malformed UTF-8 does not derail the scan
    };
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    for (const auto& c : cases) EXPECT_STREQ(GuessScript(c.text), c.script) << c.text;
}

}  // namespace
}  // namespace sdl

// The text table: shipped resources, lookups by row, language choice, fallbacks and content errors.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "game/core/CoreTestSupport.h"
#include "game/localisation/TextManager.h"

namespace {
using coretest::ErrorLines;
using coretest::TempDir;

// Tests the text table at two levels: the shipped language resources, read for completeness, and a
// small generated table in which every string spells its own category and row. Each test builds a
// manager with its own resource roots and a fresh preference file, loads a language and reads rows
// back. The chosen language, the Instance pointer and the font event are static, so they are
// shared by all managers and carry over from one test to the next, while the loaded rows belong to
// each manager. The remaining tests cover filling in values, choosing a language from device
// locales, and the names and paths of languages.
constexpr TextType kTypes[] = {TextType::cat,      TextType::upgrade, TextType::shop,
                               TextType::tutorial, TextType::chapter, TextType::other};

// A text manager over the given resource roots with a fresh preference file.
struct Table {
    explicit Table(std::vector<std::filesystem::path> roots) : resources(std::move(roots)) {
        // The manager already holds the preferences by now, but does not load in its constructor;
        // a test must let this finish before it calls LoadText or Create.
        prefs.Open(dir / "prefs");
    }
    TempDir dir;
    eng::Resources resources;
    eng::Prefs prefs;
    // Declared last because it is built from the two members above; it is also destroyed first,
    // before they go.
    TextManager text{resources, prefs};
};

// These are the resources the game ships, so an edit to a language's wording can fail the tests
// that use them.
std::filesystem::path Shipped() {
    return PURR_SOURCE_ASSETS;
}

// The enum has further values, such as None and Vietnamese, which have no place here; a language
// added to this list is at once held to every check on shipped text.
constexpr Language kGameLanguages[] = {
    Language::English,  Language::Korean, Language::Japanese,   Language::ChineseSimplified,
    Language::ChineseTraditional, Language::French, Language::German, Language::Portuguese,
    Language::Russian, Language::Spanish};

class ShippedText : public ::testing::TestWithParam<Language> {};

TEST_P(ShippedText, HoldsEveryRowTheGameAsksFor) {
    // Set up before the load, so that errors raised while reading the resource are caught too.
    ErrorLines log;
    Table t({Shipped()});
    t.text.LoadText(static_cast<int>(GetParam()));
    // The streamed message is evaluated only on failure, when there is at least one line, so
    // front() is never called on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // The highest row each category is read at: card names 0..23, upgrade texts up to the line-up
    // message (54), shop texts up to where diamonds come from (34), the lesson hints after the six
    // boss explanations (tutorial 14..20), twenty chapters after the title, and "other" up to the
    // boss retry's line (43).
    const std::pair<TextType, int> highest[] = {{TextType::cat, 23},     {TextType::upgrade, 54},
                                                {TextType::shop, 34},    {TextType::tutorial, 20},
                                                {TextType::chapter, 20}, {TextType::other, 43}};
    for (auto [type, row] : highest) {
        // Rows count from 0, so reading row 23 takes at least 24 rows; equality would be one too
        // few.
        EXPECT_GT(t.text.RowCount(type), row) << TextManager::TypeKey(type);
        // Goes through every row present, also those beyond the highest one listed, so an empty
        // string anywhere fails.
        for (int r = 0; r < t.text.RowCount(type); ++r)
            EXPECT_FALSE(t.text.Get(type, r).empty()) << TextManager::TypeKey(type) << " row " << r;
    }
    EXPECT_TRUE(log.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedText, ::testing::ValuesIn(kGameLanguages),
                         [](const auto& info) { return std::string(TextManager::LanguageName(static_cast<int>(info.param))); });

// Every language holds exactly the rows of English, and none was left in English: a row may read as
// in English only where that language really says it so (listed here with the reason).
TEST(TextManager, EveryLanguageHasTheRowsOfEnglishInItsOwnWords) {
    struct SameAsEnglish {
        Language language;
        TextType type;
        int row;  // "OK", "Normal", "Rare", "Shop", "No" are these languages' own words too
    };
    // Each entry excuses one row of one language. Row 29 of the upgrade texts is the first rarity
    // name, and excusing it for French does not excuse it for Spanish.
    const SameAsEnglish allowed[] = {
        {Language::Japanese, TextType::shop, 0},    {Language::French, TextType::shop, 0},
        {Language::German, TextType::shop, 0},      {Language::Portuguese, TextType::shop, 0},
        {Language::French, TextType::upgrade, 29},  {Language::French, TextType::upgrade, 30},
        {Language::German, TextType::upgrade, 29},  {Language::German, TextType::shop, 3},
        {Language::Spanish, TextType::other, 18},
    };
    // Stays loaded while the other languages come and go below, which works because a later load
    // by another manager leaves these rows alone.
    Table en({Shipped()});
    en.text.LoadText(static_cast<int>(Language::English));
    for (Language language : kGameLanguages) {
        if (language == Language::English) continue;
        const char* name = TextManager::LanguageName(static_cast<int>(language));
        Table t({Shipped()});
        t.text.LoadText(static_cast<int>(language));
        for (TextType type : kTypes) {
            // Stops the test on a mismatch, as the loop below reads both tables with the row
            // numbers of English.
            ASSERT_EQ(t.text.RowCount(type), en.text.RowCount(type)) << name << " " << TextManager::TypeKey(type);
            for (int r = 0; r < en.text.RowCount(type); ++r) {
                const bool same = t.text.Get(type, r) == en.text.Get(type, r);
                const bool mayBeSame = std::any_of(std::begin(allowed), std::end(allowed), [&](const SameAsEnglish& a) {
                    return a.language == language && a.type == type && a.row == r;
                });
                // An entry in the list permits equal wording but does not demand it, so a row
                // reworded later still passes.
                EXPECT_FALSE(same && !mayBeSame) << name << " " << TextManager::TypeKey(type) << " row " << r
                                                 << " is still the English \"" << en.text.Get(type, r) << "\"";
            }
        }
    }
    Table ko({Shipped()});
    ko.text.LoadText(static_cast<int>(Language::Korean));
    // Known wordings pin the rows themselves: equal counts alone would not notice two rows that
    // had changed places.
    EXPECT_EQ(ko.text.GetOther(17), "예");
    EXPECT_EQ(en.text.GetOther(16), "Quit the game?");
    EXPECT_EQ(ko.text.GetCat(0), "불꽃냥");
}

// Stage numbers go into each language's own rows, so no table can drop one or read "1~50 Stage".
TEST(TextManager, StageNumbersTakeTheirPlaceInEveryLanguage) {
    for (Language language : kGameLanguages) {
        const char* name = TextManager::LanguageName(static_cast<int>(language));
        Table t({Shipped()});
        t.text.LoadText(static_cast<int>(language));
        const std::string one = t.text.GetOther(TextManager::kStageNumberRow, {"201"});
        const std::string range = t.text.GetOther(TextManager::kStageRangeRow, {"51", "100"});
        EXPECT_NE(one.find("201"), std::string::npos) << name << ": " << one;
        // A brace left over means a place in the row that got no value.
        EXPECT_EQ(one.find('{'), std::string::npos) << name << ": " << one;
        EXPECT_LT(range.find("51"), range.find("100")) << name << ": " << range;
        EXPECT_EQ(range.find('{'), std::string::npos) << name << ": " << range;
    }
    Table en({Shipped()});
    en.text.LoadText(static_cast<int>(Language::English));
    // The range is joined by an en dash, not a hyphen, and the exact comparison depends on it.
    EXPECT_EQ(en.text.GetOther(TextManager::kStageRangeRow, {"1", "50"}), "Stages 1–50");
    EXPECT_EQ(en.text.GetOther(TextManager::kStageNumberRow, {"12"}), "Stage 12");
}

TEST(TextManager, FillPutsEachValueInItsPlace) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string> values;
        const char* filled;
    };
    // Places are matched by number, not by position, so "{1}, then {0}" puts the second value
    // first. Only the first "{0}" is filled and a repeat stays as it is. A value without a place
    // is added after a space, except to an empty row, where it stands alone.
    const Case cases[] = {
        {"Stages {0}–{1}", {"1", "50"}, "Stages 1–50"},
        {"{1}, then {0}", {"a", "b"}, "b, then a"},
        {"No place", {"7"}, "No place 7"},  // a row without its place still shows the value
        {"", {"7"}, "7"},
        {"{0} and {0}", {"x"}, "x and {0}"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextManager::Fill(c.pattern, c.values), c.filled) << c.pattern;
}

// A small table whose every string names its own category and row, to check the lookup offsets.
class SmallTable : public ::testing::Test {
  protected:
    // Runs anew before each test, so a test may rewrite the file without disturbing the next one.
    void SetUp() override {
        nlohmann::json j;
        for (TextType type : kTypes) {
            auto& rows = j[TextManager::TypeKey(type)] = nlohmann::json::array();
            // Forty rows are numbered 0 to 39: "other39" is the last that exists and row 40 the
            // first that is missing.
            for (int r = 0; r < 40; ++r)
                rows.push_back(std::string(TextManager::TypeKey(type)) + std::to_string(r));
        }
        std::filesystem::create_directories(root.path() / "Text");
        // Only English gets a resource; the tests on fallback and on stored choices depend on the
        // others being absent.
        coretest::WriteAll(root / "Text/English.json", j.dump());
    }
    TempDir root;
};

TEST_F(SmallTable, LookupsReadTheirRows) {
    Table t({root.path()});
    t.text.LoadText(0);
    // Rarity names begin at row 29 of the upgrade texts: index 0 gives 29 and index 3 gives 32.
    EXPECT_EQ(t.text.GetRarity(0), "upgrade29");
    EXPECT_EQ(t.text.GetRarity(3), "upgrade32");
    // Item names and titles lie in the same category at different starts: item 2 is read at row
    // 15, title 1 at row 5.
    EXPECT_EQ(t.text.GetShopItemName(2), "shop15");
    EXPECT_EQ(t.text.GetShopTitle(1), "shop5");
    // The calls from here on add no offset, so index and row are the same number.
    EXPECT_EQ(t.text.GetShop(0), "shop0");
    EXPECT_EQ(t.text.GetCat(7), "cat7");
    EXPECT_EQ(t.text.GetUpgrade(27), "upgrade27");
    EXPECT_EQ(t.text.GetTutorial(13), "tutorial13");
    EXPECT_EQ(t.text.GetChapterName(20), "chapter20");
    EXPECT_EQ(t.text.GetOther(39), "other39");
}

TEST_F(SmallTable, MissingRowsAndCategoriesAreLoggedOnceAndReadEmpty) {
    nlohmann::json j = nlohmann::json::parse(coretest::ReadAll(root / "Text/English.json"));
    // Removes a whole category, which is a different error from a row beyond the end and is
    // reported in different words.
    j.erase("chapter");
    coretest::WriteAll(root / "Text/English.json", j.dump());
    ErrorLines log;
    Table t({root.path()});
    t.text.LoadText(0);
    EXPECT_TRUE(log.Contains("Text/English.json [chapter]: missing"));
    // The load has already logged the missing category; clearing leaves only what the lookups add.
    log.lines.clear();
    EXPECT_EQ(t.text.GetOther(40), "");
    EXPECT_EQ(t.text.GetOther(40), "");
    EXPECT_EQ(t.text.GetOther(-1), "");
    EXPECT_EQ(t.text.GetChapterName(0), "");
    // Four lookups leave three lines: the second request for row 40 is silent, while row -1 and
    // the chapter each add their own.
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_TRUE(log.Contains("[other.40]: row missing"));
    EXPECT_TRUE(log.Contains("[chapter.0]: category missing"));
}

TEST_F(SmallTable, LanguageWithoutResourceShowsEnglishAndStaysChosen) {
    ErrorLines log;
    Table t({root.path()});
    t.text.LoadText(static_cast<int>(Language::Japanese));
    EXPECT_EQ(TextManager::currentLanguage, static_cast<int>(Language::Japanese));
    // The default of -5 is no language, so a preference that was never written can't pass for a
    // stored one.
    EXPECT_EQ(t.prefs.GetInt("language", -5), static_cast<int>(Language::Japanese));
    // The rows come from English although the choice stays Japanese, so the player's setting
    // outlives a missing resource.
    EXPECT_EQ(t.text.GetOther(3), "other3");
    EXPECT_TRUE(log.Contains("Text/Japanese.json"));

    // A stored value that is no language at all also falls back.
    t.text.LoadText(42);
    EXPECT_EQ(t.text.GetOther(3), "other3");
}

// The count must rise by one per load, also when the language has no resource of its own, as with
// French here.
TEST_F(SmallTable, EveryLoadStoresTheLanguageAndRaisesTheFontEventOnce) {
    Table t({root.path()});
    int raised = 0;
    int id = TextManager::UpdateTextFont.Subscribe([&] { ++raised; });
    t.text.LoadText(0);
    EXPECT_EQ(raised, 1);
    t.text.LoadText(static_cast<int>(Language::French));
    EXPECT_EQ(raised, 2);
    // The event is static and the handler refers to a local variable, so it has to be removed
    // before this test ends.
    TextManager::UpdateTextFont.Unsubscribe(id);
    t.text.LoadText(0);
    EXPECT_EQ(raised, 2);

    // The preference was written to disk, not only kept in memory.
    eng::Prefs reread;
    // A second reader of the same file sees only what has reached the disk. The value is 0 because
    // the last load, made after unsubscribing, was stored as well.
    reread.Open(t.dir / "prefs");
    EXPECT_EQ(reread.GetInt("language", -5), 0);
}

TEST_F(SmallTable, CreationFollowsTheDeviceOnlyWhenNoLanguageIsStored) {
    struct Case {
        std::vector<std::string> locales;
        Language expected;
    };
    // Each case gets a new manager and so an empty preference file; otherwise the language stored
    // by the first case would decide the next. An unsupported locale and an empty list both end in
    // English.
    for (const Case& c : {Case{{"pt_BR", "en"}, Language::Portuguese}, Case{{"it_IT"}, Language::English},
                          Case{{}, Language::English}}) {
        // Portuguese has no resource in this small table, so the error of its load is collected
        // here.
        ErrorLines log;
        Table t({root.path()});
        t.text.Create(c.locales);
        EXPECT_EQ(TextManager::Instance, &t.text);
        EXPECT_EQ(TextManager::currentLanguage, static_cast<int>(c.expected));
        EXPECT_EQ(t.prefs.GetInt("language", -5), static_cast<int>(c.expected));
    }
    Table t({root.path()});
    // Stored before Create, which then has to ignore the German device.
    t.prefs.SetInt("language", static_cast<int>(Language::Korean));
    t.text.Create({"de_DE"});
    EXPECT_EQ(TextManager::currentLanguage, static_cast<int>(Language::Korean));
}

TEST(TextManager, DeviceLocalesMapToTheGamesLanguages) {
    struct Case {
        const char* locale;
        Language expected;
    };
    // Either separator works, letter case does not matter and a suffix such as ".UTF-8" is
    // ignored. For Chinese the script outranks the region: "zh-Hant-CN" is Traditional and
    // "zh-Hans-TW" Simplified, while a bare "zh" says neither and falls to English. Vietnamese
    // falls to English too, although the enum knows it.
    for (const Case& c : {Case{"pt_BR", Language::Portuguese},
                          Case{"pt-PT", Language::Portuguese},
                          Case{"ko_KR", Language::Korean},
                          Case{"ko_KR.UTF-8", Language::Korean},
                          Case{"ja", Language::Japanese},
                          Case{"fr_CA", Language::French},
                          Case{"de", Language::German},
                          Case{"ru_RU", Language::Russian},
                          Case{"es_MX", Language::Spanish},
                          Case{"zh_TW", Language::ChineseTraditional},
                          Case{"zh-Hant", Language::ChineseTraditional},
                          Case{"zh_HK", Language::ChineseTraditional},
                          Case{"zh_MO", Language::ChineseTraditional},
                          Case{"zh-Hant-CN", Language::ChineseTraditional},
                          Case{"zh_CN", Language::ChineseSimplified},
                          Case{"zh-Hans", Language::ChineseSimplified},
                          Case{"zh-Hans-TW", Language::ChineseSimplified},
                          Case{"zh", Language::English},
                          Case{"it", Language::English},
                          Case{"en_US", Language::English},
                          Case{"vi_VN", Language::English},
                          Case{"id", Language::English},
                          Case{"C", Language::English},
                          Case{"", Language::English},
                          Case{"KO", Language::Korean}}) {
        EXPECT_EQ(TextManager::LanguageFromLocale(c.locale), c.expected) << c.locale;
    }
}

TEST(TextManager, LanguageLabelsAndNames) {
    // Labels are C strings, so the characters are compared; a plain equality would compare
    // addresses.
    EXPECT_STREQ(TextManager::LanguageLabel(1), "한국어");
    EXPECT_STREQ(TextManager::LanguageLabel(9), "Español");
    // A language the game doesn't offer and a number below the range both get a dash, so the
    // caller always has something to show.
    EXPECT_STREQ(TextManager::LanguageLabel(static_cast<int>(Language::Vietnamese)), "-");
    EXPECT_STREQ(TextManager::LanguageLabel(-1), "-");
    EXPECT_EQ(TextManager::ResourcePath(4), "Text/ChineseTraditional.json");
    // A number that is no language gives an empty path rather than a file name made up from it.
    EXPECT_EQ(TextManager::ResourcePath(-1), "");
}

}  // namespace

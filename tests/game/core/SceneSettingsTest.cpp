// The scene settings file: the shipped file is complete, and every fault names its file and key.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/core/CoreTestSupport.h"
#include "game/core/SceneSettings.h"

namespace {
using coretest::ErrorLines;
using Json = nlohmann::ordered_json;

// Checks that the scene settings load cleanly from the shipped file and that faults are reported.
// One test loads the file from disk; the tests of single keys take a fresh parse of it, change
// some keys and pass the text to FromText. They therefore need the shipped file to be valid, or
// its own errors would mix with those under test. Errors are looked for in two places: the vector
// handed to the loader and the log lines that ErrorLines gathers.
const std::filesystem::path kShipped =
    std::filesystem::path(PURR_SOURCE_ASSETS) / SceneSettings::kResourcePath;

// Parses the file anew on each call, so a caller can edit its copy without touching another
// test's. A file that is not JSON makes parse throw, which fails the calling test.
Json ShippedJson() {
    return Json::parse(coretest::ReadAll(kShipped));
}

TEST(SceneSettings, ShippedFileHasEveryKeyWithUsableValues) {
    std::vector<ContentError> errors;
    SceneSettings s = SceneSettings::Load(kShipped, errors);
    // Each error becomes its own non-fatal failure, so one run lists every fault in the shipped
    // file.
    for (const auto& e : errors) ADD_FAILURE() << e.Line();
    EXPECT_GE(s.star, 0);
    EXPECT_GE(s.diamond, 0);
    // Fatal, because the next check indexes the list.
    ASSERT_GE(s.hpIncrease.size(), 4u);
    EXPECT_GT(s.hpIncrease[0], s.hpIncrease[1]);  // hit points grow from stage to stage
    EXPECT_EQ(s.typeColors.size(), 7u);
    EXPECT_EQ(s.rarityColors.size(), 4u);
    EXPECT_FALSE(s.chapterFirstStages.empty());
    EXPECT_GT(s.lastStage, 1);
    for (const std::string* ease :
         {&s.plusCashEase, &s.CashEase, &s.unionEase, &s.unionScaleEase, &s.flyEase, &s.flyEase2})
        EXPECT_FALSE(ease->empty());
}

TEST(SceneSettings, MissingOrMalformedFileIsAContentErrorNamingTheFile) {
    coretest::TempDir dir;
    ErrorLines log;
    std::vector<ContentError> errors;
    SceneSettings::Load(dir / "InGame.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("InGame.json"), std::string::npos);
    EXPECT_TRUE(log.Contains("InGame.json"));

    // Cleared so that the count of one below belongs to the second load alone.
    errors.clear();
    SceneSettings s = SceneSettings::FromText("{\"star\": 5,", "Scene/InGame.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].problem, "not valid JSON");
    EXPECT_EQ(s.hpIncrease, (std::vector<int>{1, 1, 1, 1}));  // neutral values keep the game safe
}

TEST(SceneSettings, EachBadKeyIsReportedByName) {
    struct Case {
        const char* key;
        Json value;  // null: the key is removed
    };
    // The cases cover a removed key, a string for a number, a negative amount, too few entries,
    // zero and negative entries, a colour of three digits, a word for a colour and a number for a
    // list.
    for (const Case& c : {Case{"star", nullptr}, Case{"star", "300"}, Case{"diamond", -5},
                          Case{"hpIncrease", Json::array({112, 100, 112})},
                          Case{"hpIncrease", Json::array({112, 0, 112, 100})},
                          Case{"hpIncrease", Json::array({112, 100, 112, -100})},
                          Case{"typeColors", Json::array({"#FFFFFF"})},
                          Case{"rarityColors", Json::array({"#FFF", "#000000", "#000000", "#000000"})},
                          Case{"greyColor", "grey"}, Case{"lastStage", 0}, Case{"chapterFirstStages", 50},
                          Case{"flyEase2", nullptr}}) {
        // Starting from a clean copy keeps the faults apart; edits carried over from earlier cases
        // would break the count of exactly one error.
        Json j = ShippedJson();
        if (c.value.is_null())
            j.erase(c.key);
        else
            j[c.key] = c.value;
        ErrorLines log;
        std::vector<ContentError> errors;
        SceneSettings::FromText(j.dump(), "Scene/InGame.json", errors);
        ASSERT_EQ(errors.size(), 1u) << c.key << " = " << c.value.dump();
        EXPECT_EQ(errors[0].key, c.key);
        EXPECT_EQ(errors[0].file, "Scene/InGame.json");
        EXPECT_TRUE(log.Contains(std::string("[") + c.key + "]")) << c.key;
    }
}

TEST(SceneSettings, ColoursReadAsChannelsFromZeroToOne) {
    Json j = ShippedJson();
    // Eight digits carry alpha in the last pair: 80 is 128, so alpha is 128 / 255. With six digits
    // alpha is 1.
    j["greyColor"] = "#FF000080";
    // Seven entries, because a list of another length is an error. In "#336699" the pairs are 51,
    // 102 and 153, which over 255 give 0.2, 0.4 and 0.6.
    j["typeColors"] = {"#000000", "#ffffff", "#336699", "#000000", "#000000", "#000000", "#000000"};
    std::vector<ContentError> errors;
    SceneSettings s = SceneSettings::FromText(j.dump(), "x", errors);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(s.greyColor, (SettingColor{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(s.typeColors[1], (SettingColor{1, 1, 1, 1}));
    EXPECT_EQ(s.typeColors[2], (SettingColor{0.2f, 0.4f, 0.6f, 1}));
}

TEST(SceneSettings, LaterKeysAreReadThroughGet) {
    Json j = ShippedJson();
    // The JSON library turns a braced list of string-and-value pairs into an object, but {"a",
    // "b"} into an array. Dots in a Get path step into such objects.
    j["boxPrices"] = {{"gold", 300}, {"names", {"a", "b"}}};
    j["adOrder"] = {2, 0, 1};
    j["speed"] = 1.5;
    std::vector<ContentError> errors;
    SceneSettings s = SceneSettings::FromText(j.dump(), "Scene/InGame.json", errors);
    EXPECT_EQ(s.Get<int>("boxPrices.gold"), 300);
    EXPECT_EQ(s.Get<std::vector<std::string>>("boxPrices.names"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s.Get<std::vector<int>>("adOrder"), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(s.Get<float>("speed"), 1.5f);
    EXPECT_TRUE(s.Has("boxPrices"));
    ASSERT_NE(s.Find("boxPrices"), nullptr);
    EXPECT_TRUE(s.Find("boxPrices")->is_object());

    ErrorLines log;
    EXPECT_FALSE(s.Get<int>("boxPrices.legend"));
    EXPECT_TRUE(log.Contains("Scene/InGame.json [boxPrices.legend]: missing"));
    // 1.5 is refused as an integer, not cut to 1.
    EXPECT_FALSE(s.Get<int>("speed"));
    EXPECT_TRUE(log.Contains("[speed]: is not an integer"));
    // A named step into an array yields no value.
    EXPECT_FALSE(s.Get<std::string>("adOrder.x"));
}

}  // namespace

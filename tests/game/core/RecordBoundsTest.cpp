// A crafted or damaged save: values no play reaches are clamped at load with a line naming the member;
// lists, texts, files and nesting too large to be real make the file unreadable; growth saturates.
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/JsonText.h"
#include "game/core/Base64.h"
#include "game/core/CoreTestSupport.h"
#include "game/core/RecordBounds.h"
#include "game/core/SafeMath.h"
#include "game/core/SaveFile.h"

namespace {
using coretest::ErrorLines;
using coretest::TempDir;
using coretest::WriteAll;
using Json = nlohmann::ordered_json;

// The JSON of a default record with one member (a JSON pointer) replaced.
std::string WithMember(const std::string& pointer, const Json& value) {
    // Starting from a complete, valid record means that only the replaced member can draw a
    // complaint at load.
    Json j = Json::parse(SaveFile::ToJson(MyInfo{}));
    // Assigning through a pointer to a member that does not exist would create it, so the pointer
    // must match the saved name exactly.
    j[Json::json_pointer(pointer)] = value;
    return j.dump();
}

struct ClampCase {
    std::string pointer;  // the member in the file
    Json stored;          // what the file holds
    // A double holds every int exactly, so int and float members can share this column.
    double expected;      // what the loaded record holds
    bool clamped;         // a line names the member
};

// Writes the record out again and reads the member by the same pointer, so the table needs no
// accessor for each C++ field. Float members are compared as doubles, which is why the volume
// cases expect 0.0 and 1.0, values that both types hold exactly.
double Read(const MyInfo& m, const std::string& pointer) {
    Json j = Json::parse(SaveFile::ToJson(m));
    return j[Json::json_pointer(pointer)].get<double>();
}

TEST(RecordBounds, ValuesNoPlayReachesAreClampedAndNamed) {
    using namespace RecordBounds;
    const std::vector<ClampCase> cases = {
        {"/stage", INT_MAX, kMaxStage, true},
        {"/stage", kMaxStage, kMaxStage, false},
        {"/stage", 10'001, 10'001, false},  // play goes on past the rebirth panel
        {"/stage", 0, 1, true},
        {"/chapter", INT_MIN, 0, true},
        {"/rebirthCnt", INT_MAX, kMaxRebirthCnt, true},
        {"/dropCash", INT_MIN, 1, true},
        {"/bossDropCash", -5, 1, true},
        {"/makeCash", INT_MIN, 1, true},
        {"/makeGrade", INT_MAX, kMaxGrade, true},
        {"/unlockedTypeCnt", 99, 6, true},
        {"/fieldSlotCnt", 14, 14, false},  // a boss retried early opens more slots than are shown
        {"/fieldSlotCnt", 0, 1, true},
        {"/legendBoxCnt", INT_MAX, kMaxBoxCnt, true},
        {"/sfxVolume", 1e30, 1.0, true},
        {"/bgmVolume", -3.5, 0.0, true},
        {"/boostTimes/2", 90000, 3600, true},
        {"/stageDescs/4", -1, 0, true},
        {"/slotDatas/15/catGrade", 10'000'000, kMaxGrade, true},
        {"/slotDatas/15/catGrade", -1, -1, false},  // the slot's cat left: a real value
        {"/cardDatas/24/level", INT_MAX, kMaxCardLevel, true},
        {"/cardDatas/3/upDamage", INT_MAX, kMaxCardUpDamage, true},
        {"/cardDatas/7/rarity", 12, 3, true},
        {"/cardDatas/20/skillvalue1", 1e30, kMaxSkillValue, true},
        // Money holds what it holds: only what is added to it saturates.
        {"/cash", INT_MIN, INT_MIN, false},
        {"/diamond", INT_MAX, INT_MAX, false},
    };
    for (const auto& c : cases) {
        std::string why;
        std::vector<std::string> lines;
        auto m = SaveFile::FromJson(WithMember(c.pointer, c.stored), &why, &lines);
        ASSERT_TRUE(m) << c.pointer << ": " << why;
        EXPECT_EQ(Read(*m, c.pointer), c.expected) << c.pointer;
        std::string member = c.pointer.substr(1);
        for (auto& ch : member)
            if (ch == '/') ch = '.';
        if (c.clamped) {
            ASSERT_EQ(lines.size(), 1u) << c.pointer;
            EXPECT_NE(lines[0].find("\"" + member + "\""), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << c.pointer << ": " << (lines.empty() ? "" : lines[0]);
        }
    }
}

TEST(RecordBounds, LoadLogsEachClampedMemberOnceAndKeepsTheFile) {
    TempDir dir;
    const auto file = dir / SaveFile::kFileName;
    Json j = Json::parse(SaveFile::ToJson(MyInfo{}));
    j["stage"] = INT_MAX;
    j["rebirthCnt"] = INT_MAX;
    WriteAll(file, Base64::Encode(j.dump()));
    ErrorLines errors;
    auto r = SaveFile::Load(file, {});
    ASSERT_EQ(r.kind, SaveFile::LoadResult::Kind::Loaded);
    EXPECT_EQ(r.info.stage, RecordBounds::kMaxStage);
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_TRUE(errors.Contains("save file " + file.string() + ": member \"stage\" was 2147483647, outside 1..100000; set to 100000"));
    EXPECT_TRUE(errors.Contains("\"rebirthCnt\""));
}

// An opening no box begins is not turned into one by clamping (a 100-draw legend box from
// {id 9, curcnt -3, maxcnt 1000000}): it is reset to no opening, and the line shows what it was.
TEST(RecordBounds, AnImpossibleOpeningIsResetNotClamped) {
    struct Case {
        OpenItem stored;
        bool kept;
    };
    const Case cases[] = {
        {{9, -3, 1'000'000}, false}, {{7, 2, 40}, false},  {{2, 0, 101}, false}, {{1, -1, 3}, false},
        {{0, 4, 3}, false},          {{-1, 0, 0}, false},  {{3, 0, 9}, true},    {{2, 9, 9}, true},
        {{0, 0, 0}, true},           {{1, 0, RecordBounds::kMaxOpenDraws}, true},
    };
    for (const auto& c : cases) {
        const std::string text = RecordBounds::OpeningText(c.stored);
        const Json stored = {{"id", c.stored.id}, {"curcnt", c.stored.curcnt}, {"maxcnt", c.stored.maxcnt}};
        std::string why;
        std::vector<std::string> lines;
        auto m = SaveFile::FromJson(WithMember("/openItem", stored), &why, &lines);
        ASSERT_TRUE(m) << text << ": " << why;
        EXPECT_EQ(m->openItem, c.kept ? c.stored : OpenItem{}) << text;
        ASSERT_EQ(lines.size(), c.kept ? 0u : 1u) << text;
        if (!c.kept) {
            EXPECT_NE(lines[0].find("\"openItem\" was " + text), std::string::npos) << lines[0];
        }
    }
}

// A cat card cut to the level bound has the damage of that level, not the one it came with.
TEST(RecordBounds, ACardCutToTheLevelBoundHasThatLevelsDamage) {
    Json j = Json::parse(SaveFile::ToJson(MyInfo{}));
    j["cardDatas"][3]["level"] = 50'000;
    j["cardDatas"][3]["damage"] = 2'000'000'000;
    j["cardDatas"][26]["level"] = 50'000;  // an upgrade card has no damage to follow
    std::string why;
    std::vector<std::string> lines;
    auto m = SaveFile::FromJson(j.dump(), &why, &lines);
    ASSERT_TRUE(m) << why;
    const CardData& card = m->cardDatas[3];
    EXPECT_EQ(card.level, RecordBounds::kMaxCardLevel);
    EXPECT_EQ(card.damage, card.standardDamage + card.upDamage * (RecordBounds::kMaxCardLevel - 1));
    EXPECT_EQ(m->cardDatas[26].damage, MyInfo{}.cardDatas[26].damage);
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    EXPECT_NE(all.find("\"cardDatas.3.damage\" was 2000000000"), std::string::npos) << all;
}

TEST(RecordBounds, ManyClampedMembersAreSummedUpInOneLine) {
    TempDir dir;
    const auto file = dir / SaveFile::kFileName;
    Json j = Json::parse(SaveFile::ToJson(MyInfo{}));
    for (auto& card : j["cardDatas"]) card["level"] = INT_MAX;
    WriteAll(file, Base64::Encode(j.dump()));
    ErrorLines errors;
    auto r = SaveFile::Load(file, {});
    ASSERT_EQ(r.kind, SaveFile::LoadResult::Kind::Loaded);
    EXPECT_EQ(r.clamped.size(), 28u + 24u);  // each level, and each cat card's damage with it
    EXPECT_EQ(errors.lines.size(), 11u);
    EXPECT_TRUE(errors.Contains("42 more members"));
}

struct UnreadableCase {
    const char* name;
    std::string fileText;  // the whole file
    std::string reason;    // part of the logged reason
};

// Builds a record with an unknown member "x" that holds `depth` nested arrays. The outer object
// counts as a level too, so the text is depth + 1 levels deep.
std::string Deep(int depth) {
    return "{\"Version\":\"1\",\"x\":" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
}

TEST(RecordBounds, RecordsTooLargeToBeRealAreKeptAside) {
    Json manyCards = Json::parse(SaveFile::ToJson(MyInfo{}));
    // Stops one entry past the limit, so the refusal comes from the count alone; each added card
    // is a copy of a valid one.
    while (manyCards["cardDatas"].size() <= RecordBounds::kMaxListEntries)
        manyCards["cardDatas"].push_back(manyCards["cardDatas"][0]);
    // The reasons show which check answers first. A million digits grow to about 1.33 million
    // characters in Base64, past 1024 KB (1,048,576 bytes), so the file size is refused before the
    // digits are counted. 10,001 digits fit into the file and reach the digit bound instead.
    const std::vector<UnreadableCase> cases = {
        {"hit points of a million digits",
         Base64::Encode(WithMember("/enemyHpstr", std::string(1'000'000, '7'))), "larger than 1024 KB"},
        {"hit points past the digit bound",
         Base64::Encode(WithMember("/bossHpstr", std::string(RecordBounds::kMaxHitPointDigits + 1, '7'))),
         "member \"bossHpstr\" has 10001 characters"},
        {"more cards than any record", Base64::Encode(manyCards.dump()), "member \"cardDatas\" holds 257"},
        {"more deployed kinds than any record",
         Base64::Encode(WithMember("/selectCats", Json(std::vector<int>(300, 0)))), "\"selectCats\""},
        {"an unknown member nested 100,000 deep", Base64::Encode(Deep(100'000)), "nested deeper than 64"},
        // A double no float can hold (converting it would be undefined).
        {"a volume past the float range", Base64::Encode(WithMember("/sfxVolume", 1e300)),
         "member \"sfxVolume\" is outside the float range"},
        {"a file past the size bound", std::string(RecordBounds::kMaxFileBytes + 1, 'A'), "larger than"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps one case's set-aside file from being found by the next.
        TempDir dir;
        const auto file = dir / SaveFile::kFileName;
        WriteAll(file, c.fileText);
        ErrorLines errors;
        auto r = SaveFile::Load(file, {});
        EXPECT_EQ(r.kind, SaveFile::LoadResult::Kind::Recovered) << c.name;
        EXPECT_NE(r.problem.find(c.reason), std::string::npos) << c.name << ": " << r.problem;
        EXPECT_TRUE(std::filesystem::exists(r.keptAside)) << c.name;
        // One line per file, however much is wrong with it: the 100,000 levels must not each leave
        // a message.
        EXPECT_EQ(errors.lines.size(), 1u) << c.name;
    }
}

TEST(RecordBounds, NestingWithinTheLimitStillReads) {
    std::string why;
    // With the outer object, kMaxJsonDepth - 1 arrays reach the limit exactly and pass; one more
    // array goes past it. The members this short text lacks take their defaults, so nothing else
    // stands in the way.
    EXPECT_TRUE(SaveFile::FromJson(Deep(eng::kMaxJsonDepth - 1), &why)) << why;
    EXPECT_FALSE(SaveFile::FromJson(Deep(eng::kMaxJsonDepth), &why));
}

struct NestingCase {
    std::string text;
    bool within;  // at most 3 levels
};

TEST(JsonNesting, CountsArraysAndObjectsButNotTheBracketsInStrings) {
    // What counts is the deepest point, not the number of brackets. The third text opens object,
    // object, array, object, which makes 4 levels. The fourth has more brackets in total, but each
    // branch closes before the next opens, so it stays at 3.
    const std::vector<NestingCase> cases = {
        {"[[[1]]]", true},
        {"[[[[1]]]]", false},
        {R"({"a":{"b":[{"c":1}]}})", false},
        {R"({"a":{"b":[1]}, "c":[[2]]})", true},
        {R"(["[[[[", "{{{{"])", true},
        {R"(["\"[[[[", "\\", [[1]]])", true},  // an escaped quote does not end the string
        {R"(["\\"[[[[]]]]])", false},             // an escaped backslash does
        {"]]]][[[1]]]", true},                    // unbalanced closes are the parser's to refuse
        {"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::JsonNestingWithin(c.text, 3), c.within) << c.text;
}

TEST(SafeMath, GrowthStopsAtTheEndsOfTheIntRange) {
    struct Case {
        int a;
        std::int64_t b;
        int sum;
    };
    const std::vector<Case> cases = {
        {INT_MAX - 1, 100, INT_MAX}, {INT_MIN + 1, -100, INT_MIN}, {5, -7, -2},
        {0, INT64_MAX, INT_MAX},     {0, INT64_MIN, INT_MIN},      {INT_MAX, INT64_MIN, INT_MIN},
    };
    // The second operand is 64 bits wide, so a large gain can be passed in whole and only the
    // result is brought into the int range: 0 + INT64_MAX gives INT_MAX.
    for (const auto& c : cases) EXPECT_EQ(SafeMath::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
    // The true product, 4294967294, does not fit an int; a plain int multiplication would
    // overflow, which is undefined.
    EXPECT_EQ(SafeMath::Mul(2, INT_MAX), INT_MAX);
    EXPECT_EQ(SafeMath::Mul(2, INT_MIN), INT_MIN);
    EXPECT_EQ(SafeMath::Mul(-3, 7), -21);
}

}  // namespace

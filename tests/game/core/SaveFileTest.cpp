// The save file: exact round trips, key order, stable bytes, older shapes, damaged files, atomic writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/DurableFile.h"
#include "game/core/Base64.h"
#include "game/core/CoreTestSupport.h"
#include "game/core/SaveFile.h"

namespace {
using coretest::ErrorLines;
using coretest::ReadAll;
using coretest::TempDir;
using coretest::WriteAll;
using Json = nlohmann::ordered_json;

// A record far from the defaults in every kind of member.
MyInfo PlayedRecord() {
    MyInfo m;
    m.Version = "1.4.2";
    m.chapter = 3;
    m.stage = 187;
    // Just 3647 below INT_MAX, so a detour through a float would change it.
    m.cash = 2147480000;
    m.star = 12345;
    // Money may be negative in a file and is not clamped, so it has to survive the round trip.
    m.diamond = -1;
    m.rebirthCnt = 2;
    // 310 digits is past the largest double (about 1.8e308), so these values survive only as text.
    m.enemyHpstr = std::string(310, '9');
    m.bossHpstr = "1" + std::string(400, '0');
    m.sfxVolume = 0.35f;
    m.bgmVolume = 0.6f;
    m.boostTimes = {3600, 0, 15, 899};
    m.logOutTimes = {2026, 12, 22, 23, 5, 9};
    m.selectCats = {0, 4, 8, 12, 21};
    m.bgs = {1, 0, 1, 0, 0, 1};
    m.dayShopDatas[0] = {"dia", 7, 1, 0};
    m.slotDatas[15] = {15, 1, 21, 12};
    // A slot whose cat has left holds -1 for the kind and the grade, and loading must not turn
    // that into 0.
    m.slotDatas[3] = {3, 0, -1, -1};
    m.cardDatas[21].level = 40;
    // 39 level-ups above level 1 at 3 each: 90 + 117 = 207.
    m.cardDatas[21].skillvalue1 = 90 + 39 * 3.0f;
    m.cardDatas[10].upSkillvalue2 = 0.004f;
    // The quotes need escaping in JSON, and the Korean and Greek letters take several bytes each
    // in UTF-8.
    m.cardDatas[5].Name = "맹독냥 \"Ω\"";
    m.openItem = {3, 2, 9};
    m.rowChange = 2;
    m.chapterChange = 1;
    return m;
}

// The decoded value is dereferenced unchecked, so this is for files that Save has just written,
// not for damaged ones.
std::string JsonOf(const std::filesystem::path& file) {
    return *Base64::Decode(ReadAll(file));
}

TEST(SaveFile, RoundTripKeepsEveryField) {
    TempDir dir;
    const auto file = dir / SaveFile::kFileName;
    const MyInfo played = PlayedRecord();
    ASSERT_TRUE(SaveFile::Save(played, file));
    auto loaded = SaveFile::Load(file, {});
    ASSERT_EQ(loaded.kind, SaveFile::LoadResult::Kind::Loaded);
    EXPECT_EQ(loaded.info, played);
    // Compared exactly, not within a tolerance: the float read back must be the very one that was
    // saved.
    EXPECT_EQ(loaded.info.bgmVolume, 0.6f);
    EXPECT_EQ(loaded.info.cardDatas[0].attackSpeed, 0.6f);
    EXPECT_EQ(loaded.info.bossHpstr, played.bossHpstr);
}

TEST(SaveFile, FileIsBase64OfJsonWithMembersInDeclarationOrder) {
    TempDir dir;
    const auto file = dir / SaveFile::kFileName;
    ASSERT_TRUE(SaveFile::Save(PlayedRecord(), file));
    const std::string text = ReadAll(file);
    // The Base64 text is one unbroken line, without even a newline at the end.
    EXPECT_EQ(text.find_first_of("\r\n "), std::string::npos);
    // The ordered JSON type keeps members in file order. The plain nlohmann::json would sort them
    // by name and hide a change of order.
    Json j = Json::parse(JsonOf(file));
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // freeBoxCnt stands at the very end, away from the other box counts. A member added to the
    // record needs its name here at the place where it is written.
    const std::vector<std::string> expected = {"Version",
                                               "chapter",
                                               "stage",
                                               "maxStage",
                                               "cash",
                                               "star",
                                               "diamond",
                                               "makeCash",
                                               "makeGrade",
                                               "makePercent",
                                               "unionPercent",
                                               "dropCash",
                                               "bossDropCash",
                                               "rebirthCnt",
                                               "adCnt",
                                               "tutorial",
                                               "enemyHpstr",
                                               "bossHpstr",
                                               "unlockedTypeCnt",
                                               "fieldSlotCnt",
                                               "makeSlotCnt",
                                               "autoMerge",
                                               "fastGameSettingsValue",
                                               "sfx",
                                               "bgm",
                                               "isRebirth",
                                               "isFailStage",
                                               "goldBoxCnt",
                                               "diaBoxCnt",
                                               "legendBoxCnt",
                                               "bossBoxCnt",
                                               "lastBossBoxCnt",
                                               "bossFail",
                                               "sfxVolume",
                                               "bgmVolume",
                                               "firstTutorial",
                                               "stageDescs",
                                               "boostTimes",
                                               "logOutTimes",
                                               "dayShopResetTime",
                                               "freeboxTime",
                                               "newCnt",
                                               "bgs",
                                               "selectCats",
                                               "dayShopDatas",
                                               "slotDatas",
                                               "cardDatas",
                                               "openItem",
                                               "rowChange",
                                               "chapterChange",
                                               "freeBoxCnt"};
    EXPECT_EQ(keys, expected);
    std::vector<std::string> cardKeys;
    for (auto it = j["cardDatas"][0].begin(); it != j["cardDatas"][0].end(); ++it)
        cardKeys.push_back(it.key());
    // Card rows have a fixed order of their own; Name sits in the middle of the numbers.
    EXPECT_EQ(cardKeys, (std::vector<std::string>{"cardID", "level", "maxLevel", "curCnt", "maxCnt", "rarity",
                                                  "damage", "standardDamage", "attackSpeed", "range",
                                                  "skillvalue1", "skillvalue2", "Name", "increase",
                                                  "upDamage", "upSkillvalue1", "upSkillvalue2"}));
    // Floats are written in their short form.
    EXPECT_NE(JsonOf(file).find("\"bgmVolume\":0.6,"), std::string::npos);
    // The comma in the search text ends the number right after 0.6. Widened to a double first,
    // 0.6f would be written as 0.6000000238418579.
    EXPECT_NE(JsonOf(file).find("\"attackSpeed\":0.6,"), std::string::npos);
}

TEST(SaveFile, TwoSavesWithoutChangeGiveIdenticalBytes) {
    TempDir dir;
    const auto file = dir / SaveFile::kFileName;
    MyInfo m = PlayedRecord();
    ASSERT_TRUE(SaveFile::Save(m, file));
    const std::string first = ReadAll(file);
    ASSERT_TRUE(SaveFile::Save(m, file));
    EXPECT_EQ(ReadAll(file), first);
    // And a reloaded record saves to the same bytes again.
    ASSERT_TRUE(SaveFile::Save(SaveFile::Load(file, {}).info, file));
    // The record has gone through text and back here, so equal bytes mean that reading dropped or
    // altered nothing that writing puts out.
    EXPECT_EQ(ReadAll(file), first);
}

TEST(SaveFile, NoFileIsAFirstRun) {
    TempDir dir;
    auto r = SaveFile::Load(dir / SaveFile::kFileName, {});
    // FirstRun is told apart from Recovered, although both hand back a default record: here
    // nothing was damaged and nothing is set aside.
    EXPECT_EQ(r.kind, SaveFile::LoadResult::Kind::FirstRun);
    EXPECT_EQ(r.info, MyInfo{});
}

TEST(SaveFile, SaveReplacesTheFileAndLeavesNoTemporaryBehind) {
    TempDir dir;
    const auto file = dir / SaveFile::kFileName;
    MyInfo m;
    ASSERT_TRUE(SaveFile::Save(m, file));
    // A temporary file left by a writer killed mid-write neither disturbs loading nor blocks the next
    // save; the folder's owner clears such leftovers.
    WriteAll(dir / "myinfo.txt.tmp-1-0", "half a sa");
    EXPECT_EQ(SaveFile::Load(file, {}).kind, SaveFile::LoadResult::Kind::Loaded);
    m.stage = 9;
    ASSERT_TRUE(SaveFile::Save(m, file));
    EXPECT_EQ(SaveFile::Load(file, {}).info.stage, 9);
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            out.push_back(e.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(out.begin(), out.end());
        return out;
    };
    // The second save left the foreign temporary file alone and cleared away its own.
    EXPECT_EQ(names(), (std::vector<std::string>{"myinfo.txt", "myinfo.txt.tmp-1-0"}));
    WriteAll(dir / "myinfo.txt.bad-20240101-000000", "kept aside");
    // The return value counts the files removed. Only the temporary goes; the record and a copy
    // kept aside stay, since that copy may be all that is left of a player's progress.
    EXPECT_EQ(eng::RemoveLeftoverTemporaries(file), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"myinfo.txt", "myinfo.txt.bad-20240101-000000"}));
}

TEST(SaveFile, FailedWriteIsReportedAndKeepsTheOldFile) {
    TempDir dir;
    ErrorLines errors;
    // Save does not create missing folders; it returns false and logs the failure.
    EXPECT_FALSE(SaveFile::Save(MyInfo{}, dir / "missing-folder" / SaveFile::kFileName));
    EXPECT_TRUE(errors.Contains("save failed"));

    // A folder standing where the file should go: the rename fails, the folder stays untouched.
    const auto blocked = dir / "blocked";
    // The inner folder makes the target non-empty, so its survival shows that nothing was cleared
    // to make room for the file.
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_FALSE(SaveFile::Save(MyInfo{}, blocked));
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    // By the time the rename fails the new content may already be in a temporary file, so a failed
    // save has to remove that file too.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("blocked.tmp"), std::string::npos) << e.path();
}

// Older files: members missing take defaults, short arrays are padded, long ones kept.
class OlderFile : public ::testing::Test {
  protected:
    // Writes the JSON as a save file and loads it, replacing the file of an earlier call in the
    // same test. The kind is checked with EXPECT because the ASSERT macros return without a value
    // and so cannot stand in a function that returns a record.
    MyInfo LoadJson(const Json& j) {
        WriteAll(file, Base64::Encode(j.dump()));
        auto r = SaveFile::Load(file, {});
        EXPECT_EQ(r.kind, SaveFile::LoadResult::Kind::Loaded) << r.problem;
        return r.info;
    }
    Json Saved(const MyInfo& m) { return Json::parse(SaveFile::ToJson(m)); }
    TempDir dir;
    // Initialised from `dir`, so it must stay declared after it: members are built in the order of
    // their declaration.
    std::filesystem::path file = dir / SaveFile::kFileName;
};

TEST_F(OlderFile, ThreeBoostTimesGainAFourth) {
    Json j = Saved(MyInfo{});
    j["boostTimes"] = {5, 6, 7};
    EXPECT_EQ(LoadJson(j).boostTimes, (std::vector<int>{5, 6, 7, 0}));
    j["boostTimes"] = {5};
    EXPECT_EQ(LoadJson(j).boostTimes, (std::vector<int>{5, 0, 0, 0}));
    // A fifth entry is kept, so padding only ever lengthens a list and never cuts it.
    j["boostTimes"] = {5, 6, 7, 8, 9};
    EXPECT_EQ(LoadJson(j).boostTimes, (std::vector<int>{5, 6, 7, 8, 9}));
}

TEST_F(OlderFile, MissingMembersTakeTheirDefaults) {
    Json j = Json::object();
    // Not even Version is present; the other members must all come out as in a fresh record.
    j["stage"] = 42;
    j["cash"] = 77;
    MyInfo m = LoadJson(j);
    MyInfo expected;
    expected.stage = 42;
    expected.cash = 77;
    EXPECT_EQ(m, expected);
}

TEST_F(OlderFile, ShortArraysArePaddedToWhatTheGameIndexes) {
    Json j = Saved(PlayedRecord());
    j["firstTutorial"] = {1, 1};
    // Empty lists are filled from the defaults, not with plain zeros: bgs comes back with
    // background 0 owned, and selectCats with kind 0 deployed.
    j["bgs"] = Json::array();
    j["newCnt"] = {4, 4, 4, 4, 4, 4, 4, 4, 4};  // longer than needed: kept
    j["selectCats"] = Json::array();
    // The second row has no slotID and takes its position, 1, while its missing catID and catGrade
    // become 0. The 25 rows after it are added from the default table.
    j["slotDatas"] = Json::parse(R"([{"slotID":0,"isCat":1,"catID":4,"catGrade":3},{"isCat":1}])");
    // Two short rows stand for the 28 cards. What a row states wins, such as level 12; what it
    // leaves out comes from the default row at the same index.
    j["cardDatas"] = Json::parse(R"([{"cardID":0,"level":12},{"cardID":1,"level":3,"curCnt":2}])");
    j["dayShopDatas"] = Json::parse(R"([{"itemID":"dia","cnt":5,"isSell":1,"price":0}])");
    j["logOutTimes"] = {2026, 1, 2};  // date arrays stay as stored
    MyInfo m = LoadJson(j);
    EXPECT_EQ(m.firstTutorial, (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m.bgs, (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m.newCnt.size(), 9u);
    EXPECT_EQ(m.selectCats, (std::vector<int>{0}));
    EXPECT_EQ(m.logOutTimes, (std::vector<int>{2026, 1, 2}));
    ASSERT_EQ(m.slotDatas.size(), 27u);
    EXPECT_EQ(m.slotDatas[0], (SlotData{0, 1, 4, 3}));
    EXPECT_EQ(m.slotDatas[1], (SlotData{1, 1, 0, 0}));
    EXPECT_EQ(m.slotDatas[26], (SlotData{26, 0, 0, 0}));
    ASSERT_EQ(m.cardDatas.size(), 28u);
    EXPECT_EQ(m.cardDatas[0].level, 12);
    EXPECT_EQ(m.cardDatas[0].Name, "불꽃냥");  // the rest of a short card row comes from the table
    EXPECT_EQ(m.cardDatas[1].curCnt, 2);
    EXPECT_EQ(m.cardDatas[27], DefaultCardTable()[27]);
    ASSERT_EQ(m.dayShopDatas.size(), 5u);
    EXPECT_EQ(m.dayShopDatas[0], (DayShopData{"dia", 5, 1, 0}));
    // A row missing altogether is the default row for that position, here the free item, not a
    // copy of the last stored one.
    EXPECT_EQ(m.dayShopDatas[4], (DayShopData{"free", 1, 0, 0}));
}

// Files that cannot be read as a record: kept aside, logged, and the game starts as on a first run.
TEST(SaveFile, DamagedFilesAreKeptAsideAndStartAFirstRun) {
    auto encoded = [](const std::string& json) { return Base64::Encode(json); };
    Json wrongType = Json::parse(SaveFile::ToJson(MyInfo{}));
    wrongType["stage"] = "12";
    Json wrongNested = Json::parse(SaveFile::ToJson(MyInfo{}));
    // A nested fraction is refused rather than cut to 2, and one such value makes the whole file
    // unreadable.
    wrongNested["cardDatas"][3]["level"] = 2.5;
    Json wrongArray = Json::parse(SaveFile::ToJson(MyInfo{}));
    wrongArray["bgs"] = {1, "0"};
    Json badHp = Json::parse(SaveFile::ToJson(MyInfo{}));
    // Many number parsers would take 12e5, but hit points must be plain digits.
    badHp["enemyHpstr"] = "12e5";
    Json tooBig = Json::parse(SaveFile::ToJson(MyInfo{}));
    // This is 2 to the 32nd power, which a careless cast to a 32-bit int would turn into 0. A
    // value that no int can hold makes the file unreadable, whereas one that fits but is
    // implausible is only clamped.
    tooBig["cash"] = 4294967296LL;
    const std::string good = SaveFile::ToJson(MyInfo{});

    struct Case {
        const char* name;
        std::string content;
    };
    // The cases fail at successive stages: Base64, UTF-8, JSON, then the member types. 101
    // characters are 25 groups of four plus one, which is not whole Base64. The byte C3 opens a
    // two-byte UTF-8 character, but 28 cannot continue it.
    for (const Case& c :
         {Case{"empty file", ""}, Case{"not Base64", "this is not base64!"},
          Case{"truncated Base64", SaveFile::Encode(MyInfo{}).substr(0, 101)},
          Case{"not UTF-8", encoded("{\"Version\":\"\xC3\x28\"}")},
          Case{"not JSON", encoded(good.substr(0, good.size() / 2))},
          Case{"not an object", encoded("[1,2,3]")}, Case{"string for int", encoded(wrongType.dump())},
          Case{"float for int", encoded(wrongNested.dump())},
          Case{"string in int array", encoded(wrongArray.dump())},
          Case{"hit points not a number", encoded(badHp.dump())},
          Case{"int out of range", encoded(tooBig.dump())}}) {
        TempDir dir;
        ErrorLines errors;
        const auto file = dir / SaveFile::kFileName;
        WriteAll(file, c.content);
        // The time passed in goes into the name of the set-aside file with two digits a part, so
        // 23:05:09 becomes 230509. A fixed time makes that name predictable.
        auto r = SaveFile::Load(file, LocalDateTime{2026, 12, 22, 23, 5, 9, 0});
        EXPECT_EQ(r.kind, SaveFile::LoadResult::Kind::Recovered) << c.name;
        EXPECT_EQ(r.info, MyInfo{}) << c.name;
        EXPECT_FALSE(r.problem.empty()) << c.name;
        EXPECT_EQ(r.keptAside, dir / "myinfo.txt.bad-20261222-230509") << c.name;
        // The content is kept byte for byte, even where it was not valid Base64, so the player's
        // data could still be examined or restored by hand.
        EXPECT_EQ(ReadAll(r.keptAside), c.content) << c.name;
        // The damaged file is moved, not copied, which leaves the usual name free for the next
        // save.
        EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
        EXPECT_TRUE(errors.Contains("unreadable")) << c.name;
    }
}

TEST(SaveFile, ASecondDamagedFileInTheSameSecondGetsItsOwnName) {
    TempDir dir;
    ErrorLines errors;
    const auto file = dir / SaveFile::kFileName;
    const LocalDateTime now{2026, 1, 2, 3, 4, 5, 0};
    WriteAll(file, "one");
    auto first = SaveFile::Load(file, now);
    WriteAll(file, "two");
    // Both files ask for the same name, as the time is equal to the second. Reusing it would
    // overwrite the first set-aside file with the second, so the contents are compared below as
    // well as the names.
    auto second = SaveFile::Load(file, now);
    EXPECT_NE(first.keptAside, second.keptAside);
    EXPECT_EQ(ReadAll(first.keptAside), "one");
    EXPECT_EQ(ReadAll(second.keptAside), "two");
}

TEST(SaveFile, TrailingNewlineFromAnEditorIsAccepted) {
    TempDir dir;
    const auto file = dir / SaveFile::kFileName;
    MyInfo m = PlayedRecord();
    // Encode adds no newline itself, so the one appended here is the only difference from a file
    // written by Save.
    WriteAll(file, SaveFile::Encode(m) + "\n");
    auto r = SaveFile::Load(file, {});
    ASSERT_EQ(r.kind, SaveFile::LoadResult::Kind::Loaded);
    EXPECT_EQ(r.info, m);
}

}  // namespace

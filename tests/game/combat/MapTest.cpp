// Map files: every chapter's map passes the content rules, faulty maps name the file and the member,
// and the game keeps running on chapter 0's map when a chapter's file is faulty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/board/BoardFixture.h"
#include "game/stages/MapData.h"

namespace {

// Returns the file's bytes unchanged, since binary mode does no newline conversion. A file that
// cannot be opened gives an empty string, which then fails in the parser instead of here.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(MapContent, EveryChapterMapFollowsTheRules) {
    std::filesystem::path dir = std::filesystem::path(PURR_SOURCE_ASSETS) / "Map";
    int maps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++maps;
        // The name only labels errors; the parser gets the text itself, so the short path matches
        // what the game logs.
        std::string file = "Map/" + entry.path().filename().string();
        MapLoadResult r = ParseMapData(ReadFile(entry.path()), file);
        ASSERT_TRUE(r.map.has_value()) << r.error;
        const MapData& m = *r.map;
        // Everything stands inside the camera's view at 16:9 and clear of the top bar.
        for (const auto* list : {&m.makeSlots, &m.fieldSlots})
            for (const MapSlot& s : *list) {
                // With half a unit kept free at the edges, x must stay within 10.84 either way and
                // y above -5.88. The top bar takes 1.2 units, so y must stay below 5.18.
                EXPECT_LT(std::abs(s.pos.x), 11.34f - 0.5f) << file << " slot " << s.id;
                EXPECT_LT(s.pos.y, 6.38f - 1.2f) << file << " slot " << s.id;
                EXPECT_GT(s.pos.y, -6.38f + 0.5f) << file << " slot " << s.id;
            }
    }
    // Without this an empty folder would pass, as the loop would check nothing. Map 0 is required
    // by name because it stands in for any chapter whose own map is faulty.
    EXPECT_GE(maps, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "0.json"));
}

TEST(MapContent, FaultyMapsNameTheFileAndTheMember) {
    std::string good = ReadFile(std::filesystem::path(PURR_SOURCE_ASSETS) / "Map" / "0.json");
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        const char* error;
    };
    // Each edit breaks one rule, and the expected text gives the member and, within a list, often
    // the index. Field slot ids begin at 15, so erasing index 5 leaves id 20 missing.
    std::vector<Case> cases = {
        {"missing slot id", [](nlohmann::json& j) { j["fieldSlots"].erase(5); },
         "fieldSlots: slot id 20 missing"},
        {"duplicate slot id", [](nlohmann::json& j) { j["makeSlots"][3]["id"] = 2; },
         "makeSlots[3].id: slot id 2 twice"},
        {"id of the other kind", [](nlohmann::json& j) { j["makeSlots"][0]["id"] = 15; },
         "makeSlots[0].id: 15 is outside 0..14"},
        {"one-point road",
         [](nlohmann::json& j) {
             j["moveList"] = {{10.4, -3.4}};
         },
         "moveList: a road needs at least two points"},
        {"one-point alternative",
         [](nlohmann::json& j) {
             j["moveListAlt"] = {{10.4, -3.4}};
         },
         "moveListAlt: a road needs at least two points"},
        {"wrong type", [](nlohmann::json& j) { j["fieldSlots"][2]["pos"] = "left"; },
         "fieldSlots[2].pos: expected [x, y]"},
        {"wrong id type", [](nlohmann::json& j) { j["makeSlots"][1]["id"] = 1.5; },
         "makeSlots[1].id: expected an integer"},
        {"missing member", [](nlohmann::json& j) { j.erase("endPos"); }, "endPos: missing"},
        {"road ending elsewhere",
         [](nlohmann::json& j) {
             // The edit moves the end trigger, yet the error names moveList, because the rule is
             // checked on the road's last point.
             j["endPos"] = {0, 0};
         },
         "moveList: the road's last point lies outside the end trigger"},
        {"lesson slots first", [](nlohmann::json& j) { std::swap(j["fieldSlots"][0], j["fieldSlots"][2]); },
         "fieldSlots: the first two slots must have ids 15 and 16"},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each case so that edits do not add up.
        nlohmann::json j = nlohmann::json::parse(good);
        c.edit(j);
        MapLoadResult r = ParseMapData(j.dump(), "Map/7.json");
        EXPECT_FALSE(r.map.has_value()) << c.what;
        EXPECT_EQ(r.error, std::string("Map/7.json: ") + c.error) << c.what;
    }
    EXPECT_EQ(ParseMapData("{\"moveList\": [", "Map/8.json").error, "Map/8.json: not valid JSON");
    // The unedited text must pass, or the failures above would not prove that the edits caused
    // them.
    EXPECT_TRUE(ParseMapData(good, "Map/0.json").map.has_value());
}

class MapLoadTest : public BoardTest {};

TEST_F(MapLoadTest, AFaultyChapterMapIsLoggedAndChapterZerosMapIsUsed) {
    std::filesystem::path root = h.dataDir() / "content";
    std::filesystem::create_directories(root / "Map");
    std::ofstream(root / "Map" / "7.json") << "{\"moveList\": [[0, 0]]}";
    auto roots = h.scene().resources().Roots();
    // Put in front so that this folder's 7.json is found before any other; the remaining roots
    // stay, because map 0 still has to come from them.
    roots.insert(roots.begin(), root);
    h.scene().resources().SetRoots(roots);

    info().chapter = 7;
    gm().stages().LoadMap();
    h.RunFrames(2);
    EXPECT_TRUE(h.HasLogLine("Map/7.json: moveList: a road needs at least two points"));
    ASSERT_EQ(gm().board().makeSlots.size(), 15u);
    ASSERT_EQ(gm().board().fieldSlots.size(), 12u);
    EXPECT_EQ(gm().fight().moveList.size(), 8u);  // chapter 0's road
    EXPECT_EQ(gm().board().fieldSlots[0]->id, 15);
    EXPECT_TRUE(
        gm().board().fieldSlots[0]->activeSelf());  // the new map's slots are open by the record's counts
    // Enemies hold their own copy of the road, so a map load must refresh these too, not just the
    // fight's list.
    for (Enemy* e : gm().fight().enemies) EXPECT_EQ(e->moveListMain.size(), 8u);
}

TEST_F(MapLoadTest, EnemiesTakeTheAlternativeRoadInBlocksOfFive) {
    // The alternation needs a second road; with this list empty, every entry is false, as checked
    // at the end.
    gm().fight().moveListAlt = {{-12, -1}, {10.4f, -3.4f}};
    // Repeated because the first block may take either road, so the entries are compared with
    // alt[0] instead of a fixed value.
    for (int i = 0; i < 20; ++i) {
        gm().stages().SetAlternativePathBoolean();
        const auto& alt = gm().fight().alternativeMoveListFirst;
        ASSERT_EQ(alt.size(), 21u);
        // Entries 0 to 4 and 10 to 14 equal the first, while 5 to 9 and 15 to 19 are its opposite.
        // For k = 7, 7 / 5 is 1, which is odd, so the road differs.
        for (int k = 0; k < 20; ++k) EXPECT_EQ(alt[k], ((k / 5) % 2 == 0) == alt[0]) << k;
        EXPECT_EQ(alt[20], alt[0]);  // the boss takes the first block's road
    }
    gm().fight().moveListAlt.clear();
    gm().stages().SetAlternativePathBoolean();
    for (bool b : gm().fight().alternativeMoveListFirst) EXPECT_FALSE(b);
}

}  // namespace

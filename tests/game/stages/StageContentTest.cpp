// The stage values of the scene settings fit the chapters, the maps and the first-run hooks.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "game/stages/MapData.h"
#include "game/stages/StageFixture.h"
#include "game/stages/StageFlow.h"
#include "game/stages/StageRules.h"

using StageContentTest = StageTest;

TEST_F(StageContentTest, ChapterEndsFitTwentyMapsAndTheRebirth) {
    const std::vector<int>& ends = gm().chapterFirstStages;
    ASSERT_EQ(ends.size(), 20u) << "one end per chapter 0..19";
    EXPECT_TRUE(std::is_sorted(ends.begin(), ends.end()));
    EXPECT_EQ(std::adjacent_find(ends.begin(), ends.end()), ends.end()) << "no chapter without stages";
    for (int end : ends) EXPECT_EQ(end % 5, 0) << end << " is not a boss stage";
    // The electric and dark bosses arrive with the first rows of chapters (stages 201 and 301).
    EXPECT_NE(std::find(ends.begin(), ends.end(), 200), ends.end());
    EXPECT_NE(std::find(ends.begin(), ends.end(), 300), ends.end());
    // The last chapter's boss leads straight to the rebirth, so no chapter beyond the maps is entered.
    EXPECT_EQ(gm().lastStage, ends.back() + 1);
    EXPECT_GT(gm().lastStage, 305) << "every first-run hook comes before the rebirth";
    for (int chapter = 0; chapter < static_cast<int>(ends.size()); ++chapter) {
        const auto text = h.scene().resources().ReadText(MapResourcePath(chapter));
        ASSERT_TRUE(text.has_value()) << "chapter " << chapter << " has no map";
        const MapLoadResult map = ParseMapData(*text, MapResourcePath(chapter));
        EXPECT_TRUE(map.map.has_value()) << map.error;
    }
}

TEST_F(StageContentTest, HitPointsGrowFromTheirFirstValues) {
    // The integer growth must move 20 and 200 at all, or every stage would keep the first values.
    const auto& g = gm().hpIncrease;
    ASSERT_EQ(g.size(), 4u);
    EXPECT_GT(BigInt(20) * g[0] / g[1], BigInt(20));
    EXPECT_GT(BigInt(200) * g[2] / g[3], BigInt(200));
    EXPECT_GE(gm().stages().enemyCnt, 1);
    EXPECT_LE(gm().stages().enemyCnt, 20);
}

// The wave size of a later run past its ramp is a scene value of its own: read and cut to 1..20, and
// a scene file without it names the key and keeps the full wave.
TEST(StageContent, LaterRunWaveSizeComesFromTheScene) {
    struct Case {
        const char* value;  // nullptr: the key is left out
        int expected;
        bool named;
    };
    const std::filesystem::path shipped = std::filesystem::path(PURR_SOURCE_ASSETS) / "Scene" / "InGame.json";
    for (const Case& c : {Case{"18", 18, false}, Case{"0", 1, false}, Case{"35", 20, false}, Case{nullptr, 20, true}}) {
        std::ifstream in(shipped);
        auto j = nlohmann::ordered_json::parse(in);
        if (c.value)
            j["rebirthLaterEnemyCnt"] = std::stoi(c.value);
        else
            j.erase("rebirthLaterEnemyCnt");
        const auto root = std::filesystem::temp_directory_path() / ("purr-later-wave-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Scene");
        std::ofstream(root / "Scene" / "InGame.json") << j.dump();
        {
            purr::HarnessOptions o;
            o.contentRootsFirst = {root};
            purr::Harness h(o);
            h.RunFrames(2);
            const char* shown = c.value ? c.value : "(missing)";
            EXPECT_EQ(h.gm().stages().laterRunEnemyCnt, c.expected) << shown;
            bool named = false;
            for (const auto& line : h.ErrorLines())
                named = named || (line.find("Scene/InGame.json") != std::string::npos &&
                                  line.find("rebirthLaterEnemyCnt") != std::string::npos);
            EXPECT_EQ(named, c.named) << shown;
        }
        std::filesystem::remove_all(root);
    }
}

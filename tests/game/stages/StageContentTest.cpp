// The stage values of the scene settings fit the chapters, the maps and the first-run hooks.
#include <algorithm>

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

// Right after a rebirth (one field slot, stage 1, an empty board), the autoplay player with a line-up
// of kinds that hit one enemy at a time, its cards at level 10 (far below what a run to the last stage
// levels its deployed kinds to), gets past the first stages: no line-up is stuck for good.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tools/autoplay/AutoPlayer.h"
#include "game/core/GameManager.h"
#include "game/spine/SpineTestUtil.h"
#include "harness/Harness.h"

namespace purr {
namespace {

MyInfo JustReborn(const std::vector<int>& lineUp) {
    MyInfo info;
    info.Version = kAppVersion;
    info.rebirthCnt = 1;
    info.stage = 1;
    info.cash = 16;
    info.makeCash = 4;
    info.star = 0;
    info.diamond = 0;  // nothing to buy a crowd-hitting kind with
    info.fieldSlotCnt = 1;
    info.makeSlotCnt = 9;
    info.tutorial = 21;
    info.firstTutorial.assign(info.firstTutorial.size(), 1);
    info.unlockedTypeCnt = 6;
    info.selectCats = lineUp;
    for (int kind : lineUp) {
        CardData& card = info.cardDatas[static_cast<size_t>(kind)];
        card.level = 10;
        card.curCnt = 1;
        card.damage = card.standardDamage + card.upDamage * (card.level - 1);
    }
    return info;
}

TEST(RebirthLineUp, SingleTargetLineUpsGetPastTheFirstStagesAfterARebirth) {
    // Poison (before its epic splash), ice, wind and dark cats hit one enemy a shot.
    const std::vector<std::vector<int>> lineUps = {{4, 8, 12, 20}, {5, 9, 13, 21}, {10, 14, 22, 5}, {11, 15, 23, 4}};
    for (const auto& lineUp : lineUps) {
        std::string name;
        for (int k : lineUp) name += std::to_string(k) + " ";
        Harness h(WithRecord(JustReborn(lineUp)));
        h.RunFrames(1);
        autoplay::AutoPlayer player(h);
        player.PlayWhile([&](const autoplay::Stats& s) { return s.gameSeconds < 20 * 60 && h.record().stage < 7; });
        EXPECT_GE(h.record().stage, 7) << "line-up " << name << "stays on stage " << h.record().stage << " after " << player.stats.failures << " failures";
        EXPECT_EQ(h.record().rebirthCnt, 1);
    }
}

}  // namespace
}  // namespace purr

// The autoplay player counts the waves it plays on any harness, one made to keep no sounds or log
// lines too (as the long runs and the benchmarks make theirs): a run bounded by waves must end.
#include <gtest/gtest.h>

#include "../tools/autoplay/AutoPlayer.h"
#include "harness/Harness.h"

TEST(AutoPlayerCount, WavesAreCountedOnAHarnessThatKeepsNoRecords) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "records kept" : "no records kept");
        purr::Harness h({.keepRecords = keep});
        h.RunFrames(1);
        autoplay::AutoPlayer player(h);
        player.PlayWhile([](const autoplay::Stats& s) { return s.Waves() < 3 && s.gameSeconds < 30 * 60; });
        EXPECT_GE(player.stats.Waves(), 3);
        EXPECT_GE(player.stats.clears, 1);
    }
}

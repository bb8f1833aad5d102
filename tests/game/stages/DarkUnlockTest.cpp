// Stage 301 opens the dark element to draws: the sixth element, the dark normal kind (card 20)
// announced with its copies, and the stage itself stays 301.
#include "game/collection/NewCatPanel.h"
#include "game/collection/Collection.h"
#include "game/stages/StageFixture.h"

namespace {

TEST_F(StageTest, Stage301OpensTheDarkElementWithItsNormalKind) {
    info().tutorial = 20;  // the electric element opened at stage 201
    info().unlockedTypeCnt = 5;
    const int darkNormal = info().cardDatas[20].curCnt;
    const int darkRare = info().cardDatas[21].curCnt;
    PlayStage(301);
    h.RunFrames(1);
    EXPECT_EQ(info().stage, 301);
    EXPECT_EQ(info().unlockedTypeCnt, 6);
    EXPECT_EQ(info().tutorial, 21);
    EXPECT_EQ(info().cardDatas[20].curCnt, darkNormal + 2) << "one copy with the unlock, one with the announcement";
    EXPECT_EQ(info().cardDatas[21].curCnt, darkRare);
    ASSERT_TRUE(gm().collection().newCatPanel->activeSelf());
    EXPECT_EQ(gm().collection().newCatPanel->id, 20);
}

}  // namespace

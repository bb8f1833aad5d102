// Closing the settings panel after turning auto merge back on merges the pairs on the make slots.
#include "game/boosts/SettingPanel.h"
#include "game/board/Board.h"
#include "game/board/BoardFixture.h"
#include "game/ui/PanelStack.h"

namespace {

class SettingPanelMerge : public BoardTest {};

TEST_F(SettingPanelMerge, TurningAutoMergeBackOnMergesThePairsWhenThePanelCloses) {
    info().boostTimes[3] = 600;  // the merge boost has time and runs
    gm().board().autoMerge = true;
    info().autoMerge = 0;  // but the player had switched it off
    Cat* a = Place(0, 1, 0);
    Cat* b = Place(0, 1, 1);
    ASSERT_TRUE(a && b);
    auto* p = gm().panelStack().settingPanel;
    p->SetActive(true);
    h.RunSeconds(0.4);
    p->MergeOnOffBtnClick();
    ASSERT_EQ(info().autoMerge, 1);
    h.RunSeconds(0.5);  // nothing merges while the panel is open
    EXPECT_EQ(Slot(0)->cat, a);
    EXPECT_EQ(Slot(1)->cat, b);
    p->Close();
    h.RunSeconds(3);
    int cats = 0, topGrade = 0;
    for (int id = 0; id < 15; ++id)
        if (CatSlot* s = Slot(id); s && s->cat) {
            ++cats;
            topGrade = std::max(topGrade, s->cat->grade);
        }
    EXPECT_EQ(cats, 1);
    EXPECT_GE(topGrade, 2);
}

}  // namespace

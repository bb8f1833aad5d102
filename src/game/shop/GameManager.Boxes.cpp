// Opening pending boxes one after another, and granting the draws an opening still owes.
#include <algorithm>

#include "engine/Scene.h"
#include "game/core/GameManager.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/BoxRules.h"

void GameManager::CheckBox() {
    auto& tweens = GetScene().tweens();
    if (myInfo.isRebirth == 1) {
        // A rebirth opens its legend boxes first; other boxes wait until it is done.
        // The reset clears the flag itself and saves both together.
        if (myInfo.legendBoxCnt <= 0) {
            Rebirth();
            return;
        }
        tweens.DelayedCall(0, [this] {
            if (boxOpenPanel) boxOpenPanel->SetBoxID(BoxRules::kLegendBox);
        });
        return;
    }
    tweens.DelayedCall(0, [this] {
        const int next = BoxRules::NextPendingBox(myInfo);
        if (next >= 0 && boxOpenPanel && !boxOpenPanel->activeSelf()) boxOpenPanel->SetBoxID(next);
    });
}

void GameManager::CheckItem() {
    OpenItem& open = myInfo.openItem;
    if (open.maxcnt <= 0 || open.curcnt >= open.maxcnt) return;
    const BoxRules::BoxTables tables = boxOpenPanel ? boxOpenPanel->tables : BoxRules::BoxTables::Defaults();
    eng::Random& random = GetScene().random();
    auto draw = [&random](int a, int b) { return random.Range(a, b); };
    const int type = std::clamp(open.id, 0, BoxRules::kBoxTypeCnt - 1);
    // curcnt counts the draws granted after the first, so the next one due is draw curcnt + 1.
    while (open.curcnt < open.maxcnt) {
        BoxRules::Draw d = BoxRules::DrawOne(type, open.curcnt + 1, myInfo, tables, draw);
        if (d.kind == BoxRules::ItemType::legend && d.itemid.empty()) d = BoxRules::LegendCard(myInfo, tables, draw);
        BoxRules::Grant(myInfo, d);
        open.curcnt += 1;
    }
    SetText();
    SaveMyInfo();
}

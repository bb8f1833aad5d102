// Opening pending boxes one after another, and granting the draws an opening still owes.
#include <algorithm>

#include "engine/Scene.h"
#include "game/core/GameManager.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/BoxRules.h"
#include "game/shop/Shop.h"

void Shop::CheckBox() {
    auto& tweens = gm_.GetScene().tweens();
    if (gm_.myInfo.isRebirth == 1) {
        // A rebirth opens its legend boxes first; other boxes wait until it is done.
        // The reset clears the flag itself and saves both together.
        if (gm_.myInfo.legendBoxCnt <= 0) {
            if (rebirthReset) rebirthReset();
            return;
        }
        tweens.DelayedCall(0, [this] {
            if (boxOpenPanel) boxOpenPanel->SetBoxID(BoxRules::kLegendBox);
        });
        return;
    }
    tweens.DelayedCall(0, [this] {
        const int next = BoxRules::NextPendingBox(gm_.myInfo);
        if (next >= 0 && boxOpenPanel && !boxOpenPanel->activeSelf()) boxOpenPanel->SetBoxID(next);
    });
}

void Shop::CheckItem() {
    OpenItem& open = gm_.myInfo.openItem;
    if (open.maxcnt <= 0 || open.curcnt >= open.maxcnt) return;
    const BoxRules::BoxTables tables = boxOpenPanel ? boxOpenPanel->tables : BoxRules::BoxTables::Defaults();
    eng::Random& random = gm_.GetScene().random();
    auto draw = [&random](int a, int b) { return random.Range(a, b); };
    const int type = std::clamp(open.id, 0, BoxRules::kBoxTypeCnt - 1);
    // curcnt counts the draws granted after the first, so the next one due is draw curcnt + 1.
    while (open.curcnt < open.maxcnt) {
        BoxRules::Draw d = BoxRules::DrawOne(type, open.curcnt + 1, gm_.myInfo, tables, draw);
        if (d.kind == BoxRules::ItemType::legend && d.itemid.empty())
            d = BoxRules::LegendCard(gm_.myInfo, tables, draw);
        BoxRules::Grant(gm_.myInfo, d);
        open.curcnt += 1;
    }
    gm_.SetText();
    gm_.SaveMyInfo();
}

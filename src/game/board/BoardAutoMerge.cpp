// Merges that start by themselves while the auto-merge boost runs and the setting allows it.
#include "game/board/Board.h"

#include "game/core/GameManager.h"

#include "game/combat/CatSlot.h"
#include "game/combat/Cat.h"

void Board::AutoMerge(Cat* cat) {
    if (gm_.myInfo.autoMerge == 0) return;
    for (CatSlot* s : makeSlots) {
        Cat* other = s->cat;
        if (!other || other == cat) continue;
        // Starting a merge marks both cats, so the first match in slot order wins.
        if (other->grade == cat->grade && other->id == cat->id && !other->isUnion && !cat->isUnion)
            StartUnion(cat, other);
    }
}

void Board::AutoMerge(Cat* cat1, Cat* cat2) {
    if (gm_.myInfo.autoMerge != 0) StartUnion(cat1, cat2);
}

void Board::AutoMergeAll() {
    if (gm_.myInfo.autoMerge == 0 || !autoMerge) return;
    mergeCats.clear();
    for (CatSlot* s : makeSlots)
        if (s->cat) mergeCats.push_back(s->cat);
    for (Cat* a : mergeCats) {
        if (a->isUnion) continue;
        for (Cat* b : mergeCats) {
            if (b == a || b->isUnion || b->id != a->id || b->grade != a->grade) continue;
            AutoMerge(a, b);
            break;
        }
    }
}

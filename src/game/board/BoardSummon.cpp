// The summon button: pays makeCash for a cat of a deployed kind on the first free make slot.
#include "game/board/Board.h"

#include "game/core/GameManager.h"

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ui/SceneServices.h"
#include "game/combat/CatSlot.h"
#include "game/combat/Cat.h"
#include "game/combat/GradeDamage.h"

void Board::MakeBtnClick() {
    if (gm_.isStop || isTutorialMake) return;
    emptyslotCnt = 0;
    if (gm_.myInfo.cash < gm_.myInfo.makeCash) return;  // the mask already says so; no sound
    eng::Scene& scene = gm_.GetScene();
    // A lesson's step follows a summon that happens: a tap without the cash or a free make slot for it
    // would leave the lesson pointing at a cat that never came.
    if (IsMakeSlotEmpty()) lessons_->TutorialOnSummonTap();
    for (CatSlot* slot : makeSlots) {
        if (!slot->activeSelf() || slot->cat) continue;
        if (emptyslotCnt == 0) {
            if (gm_.myInfo.selectCats.empty()) return;  // no deployed kind: nothing to summon
            SceneServices::PlaySound("MakeCat");
            int b = scene.random().Range(0, static_cast<int>(gm_.myInfo.selectCats.size()));
            int kind = lessons_->TutorialSummonKind(gm_.myInfo.selectCats[static_cast<size_t>(b)]);
            Cat* cat = SpawnCat(kind);
            if (!cat) return;
            cat->ApplyTint(eng::Color::White());
            cat->SetGradeTextLayer(true);  // the number over the enlarged cat during its entrance
            cat->SetSortingOrder(200);
            cat->localScale = gm_.makeVector;
            if (cat->gradeText) cat->gradeText->localScale = gm_.makeVector;
            cat->isUnion = true;  // untouchable during its entrance
            int r = scene.random().Range(0, 100);
            cat->SetGrade((r <= gm_.myInfo.makePercent && gm_.myInfo.stage >= 5) ? gm_.myInfo.makeGrade + 1
                                                                         : gm_.myInfo.makeGrade);
            CatSetSlot(cat, slot, false);
            SetStandardDamage(cat);
            cat->damage = GetGradeDamage(cat->standardDamage, cat->grade);
            gm_.myInfo.cash -= gm_.myInfo.makeCash;
            gm_.SetText();
            if (cat->gradeText) scene.tweens().Scale(cat->gradeText, 1.0f, 0.2f).Ease(gm_.unionScaleEase);
            scene.tweens().Scale(cat, 1.0f, 0.2f).Ease(gm_.unionScaleEase).OnComplete([this, cat] {
                cat->SetSortingOrder(100);
                cat->SetGradeTextLayer(false);
                cat->isUnion = false;
                if (autoMerge) AutoMerge(cat);
            });
        }
        if (++emptyslotCnt == 2) break;
    }
    if (emptyslotCnt > 1) return;  // another make slot is still free
    lessons_->ShowRecycleTip();
    ShowRecycle(true);
}

void Board::CheckMakeButtonMaskState() {
    // Also while a lesson holds summons back, so the button looks as it acts.
    if (makeMaskObj) makeMaskObj->SetActive(gm_.myInfo.cash < gm_.myInfo.makeCash || isTutorialMake);
}

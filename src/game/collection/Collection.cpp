// The deployed kinds: first-run unlocks with their announcement, the kind change that turns the
// board's cats of one kind into another, and raising board cats to the summon grade.
#include "game/collection/Collection.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/board/Board.h"
#include "game/combat/CatSlot.h"
#include "game/collection/CardRules.h"
#include "game/collection/NewCatPanel.h"
#include "game/combat/Cat.h"
#include "game/combat/GradeDamage.h"
#include "game/core/GameManager.h"
#include "game/ui/SceneServices.h"

// Edits the deployed kinds in gm_.myInfo.selectCats and keeps the board's cats in step with them.
// A kind change runs as one routine per position: it waits until the old cats are free, swaps them
// slot by slot, saves, then waits for gm_.isStop to clear before the new cats pop in. The grade
// raise runs on tween callbacks instead, ending in a merge pass. Both share Cat::isUnion as the
// busy mark, so whichever sets it must clear it when its tween completes.
CardData* Collection::GetCardData(int id) {
    for (CardData& card : gm_.myInfo.cardDatas)
        if (card.cardID == id) return &card;
    return nullptr;
}

// Stops at the first section with a count above zero; an empty newCnt gives false.
bool Collection::CheckNewCat() {
    return std::any_of(gm_.myInfo.newCnt.begin(), gm_.myInfo.newCnt.end(), [](int n) { return n > 0; });
}

void Collection::DeployKind(int kind) {
    auto& sel = gm_.myInfo.selectCats;
    // A kind that is already deployed ends here, so it is neither announced, granted nor saved a
    // second time.
    if (std::find(sel.begin(), sel.end(), kind) != sel.end()) return;
    sel.push_back(kind);
    if (newCatPanel)
        newCatPanel->SetInfo(kind);
    else
        CardRules::Grant(gm_.myInfo, kind, 1);  // the announcement's copy, also without its panel
    gm_.SaveMyInfo();
}

void Collection::ChangeCatID(int posid, int id, int changeid) {
    // The limits match the four entries of catChangeRoutines and changeCatLists, which posid
    // indexes unchecked from here on.
    if (posid < 0 || posid > 3) return;
    // The previous change of this position must stop before its list is cleared, because that
    // routine holds a reference to the same list and walks it after its waits.
    gm_.StopRoutine(catChangeRoutines[posid]);
    changeCatLists[posid].clear();
    catChangeRoutines[posid] = gm_.StartRoutine(CatChangeCor(posid, id, changeid));
}

eng::Routine Collection::CatChangeCor(int posid, int id, int changeid) {
    auto oldKindBusy = [this, id] {
        // isUnion is also set during a pop-in and a grade raise, so the wait covers those as well.
        // Their tween callbacks still hold the cat, which must not be despawned under them.
        for (CatSlot* s : board_.allSlots)
            if (s && s->cat && s->cat->id == id && s->cat->isUnion) return true;
        return false;
    };
    // A cat of the old kind still inside a merge finishes it first.
    while (oldKindBusy()) co_await eng::NextFrame();

    std::vector<Cat*>& list = changeCatLists[posid];
    // A copy of the slot list, so the walk does not depend on what removing and spawning cats do
    // to the board's own.
    const std::vector<CatSlot*> slots = board_.allSlots;
    for (CatSlot* slot : slots) {
        Cat* old = slot ? slot->cat : nullptr;
        if (!old || old->id != id) continue;
        // The grade is read before the old cat is despawned; it is all the new cat inherits
        // besides the slot.
        const int grade = old->grade;
        board_.RemoveSlotData(slot);
        old->SetSortingOrder(100);
        old->localScale = {1, 1, 1};
        SceneServices::Despawn(old);
        Cat* cat = board_.SpawnCat(changeid);
        if (!cat) continue;
        cat->ApplyTint(eng::Color::White());
        cat->SetGrade(grade);
        cat->SetGradeTextLayer(true);
        // Order 200 and the raised text layer last until the pop-in ends, which sets order 100 and
        // lowers the text again.
        cat->SetSortingOrder(200);
        board_.CatSetSlot(cat, slot, false);
        // SetStandardDamage goes first because the grade damage on the next line is worked out
        // from cat->standardDamage.
        board_.SetStandardDamage(cat);
        cat->damage = GetGradeDamage(cat->standardDamage, grade);
        list.push_back(cat);
    }
    // Written even when no cat of the old kind stood on the board. The size check matters while
    // fewer than four kinds are deployed: with two, position 3 changes nothing here.
    if (posid < static_cast<int>(gm_.myInfo.selectCats.size())) gm_.myInfo.selectCats[posid] = changeid;
    gm_.SaveMyInfo();

    // The new cats pop in once the collection is closed.
    while (gm_.isStop) co_await eng::NextFrame();
    auto& tweens = gm_.GetScene().tweens();
    for (Cat* cat : list) {
        // The wait can be long, so a cat that has become inactive meanwhile is left alone.
        if (!cat->activeSelf()) continue;
        cat->localScale = gm_.makeVector;
        if (cat->gradeText) {
            cat->gradeText->localScale = gm_.makeVector;
            tweens.Scale(cat->gradeText, 1.0f, 0.2f).Ease(gm_.unionScaleEase);
        }
        cat->isUnion = true;
        tweens.Scale(cat, 1.0f, 0.2f).Ease(gm_.unionScaleEase).OnComplete([cat] {
            cat->SetSortingOrder(100);
            cat->SetGradeTextLayer(false);
            cat->isUnion = false;
        });
    }
    co_await eng::WaitSeconds(0.2);
}

void Collection::MakeGradeUp() {
    auto& tweens = gm_.GetScene().tweens();
    bool any = false;
    for (auto* list : {&board_.makeSlots, &board_.fieldSlots})
        for (CatSlot* s : *list) {
            Cat* cat = s ? s->cat : nullptr;
            // A busy cat is passed over, since a second tween would compete for its scale and
            // clear isUnion too early.
            if (!cat || cat->grade >= gm_.myInfo.makeGrade || cat->isUnion) continue;
            any = true;
            cat->isUnion = true;  // not picked up or merged while it rises
            tweens.Scale(cat, 1.5f, 0.2f).OnComplete([this, cat] {
                CatUpGradeProc(cat);
                gm_.GetScene().tweens().Scale(cat, 1.0f, 0.4f).OnComplete([cat] { cat->isUnion = false; });
            });
        }
    if (!any) return;
    // Cats that now match merge once the raise is over (real time: the game speed does not hurry it).
    tweens.DelayedCall(
        0.65f, [this] { board_.AutoMergeAll(); }, true);
}

void Collection::CatUpGradeProc(Cat* cat) {
    if (!cat || !cat->activeSelf()) return;
    eng::Object* label = SceneServices::AddUnionText();
    const int type = std::clamp(cat->type, 0, static_cast<int>(gm_.typeColors.size()) - 1);
    if (label) {
        SceneServices::SetLabelText(label, std::to_string(cat->grade));
        if (auto* l = label->Get<eng::Label>())
            l->color = gm_.typeColors.empty() ? eng::Color::White() : gm_.typeColors[type];
        SceneServices::PlaceOverWorld(label, cat->GetPosition());
    }
    // With a label this runs 0.2 seconds later, hence the second activeSelf check. The label is
    // finished off even if the cat has gone by then.
    auto raise = [this, cat, label] {
        if (cat->activeSelf()) {
            cat->SetGrade(gm_.myInfo.makeGrade);
            board_.SetStandardDamage(cat);
            cat->damage = GetGradeDamage(cat->standardDamage, cat->grade);
            board_.ChangeSlotDataGrade(cat, cat->catSlot);
            gm_.SaveMyInfo();
        }
        if (!label) return;
        SceneServices::SetLabelText(label, std::to_string(gm_.myInfo.makeGrade));
        auto* l = label->Get<eng::Label>();
        gm_.GetScene().tweens().DelayedCall(0.1f, [this, label, l] {
            if (!l) {
                SceneServices::Despawn(label);
                return;
            }
            gm_.GetScene().tweens().Fade(l, 0, 0.2f).OnComplete([this, label, l] {
                // The fade has left the label's alpha at 0, so colour and scale are put back
                // before it is despawned.
                l->color = eng::Color::White();
                label->localScale = gm_.smallVector;
                SceneServices::Despawn(label);
            });
        });
    };
    if (label)
        gm_.GetScene().tweens().Scale(label, 1.5f, 0.2f).OnComplete(raise);
    else
        raise();
}

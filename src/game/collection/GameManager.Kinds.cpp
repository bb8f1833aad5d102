// The deployed kinds: first-run unlocks with their announcement, the kind change that turns the
// board's cats of one kind into another, and raising board cats to the summon grade.
#include <algorithm>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ui/SceneServices.h"
#include "game/board/CatSlot.h"
#include "game/collection/CardRules.h"
#include "game/collection/NewCatPanel.h"
#include "game/combat/Cat.h"
#include "game/combat/GradeDamage.h"
#include "game/core/GameManager.h"

// Looks up cards, deploys kinds and carries each change over to the cats on the board. The state
// is shared through myInfo, which is saved after a change, and through isUnion, which marks a cat
// as busy. ChangeCatID starts a routine that replaces cats at once but shows their pop-in only
// when isStop is false. MakeGradeUp chains tweens: swell, new grade and damage, shrink, then one
// merge pass over the board.
CardData* GameManager::GetCardData(int id) {
    for (CardData& card : myInfo.cardDatas)
        if (card.cardID == id) return &card;
    // An id without a card gives null, so callers have to check. A found card is the entry inside
    // myInfo itself, and writing through the pointer changes the player's data.
    return nullptr;
}

bool GameManager::CheckNewCat() {
    return std::any_of(myInfo.newCnt.begin(), myInfo.newCnt.end(), [](int n) { return n > 0; });
}

void GameManager::DeployKind(int kind) {
    auto& sel = myInfo.selectCats;
    if (std::find(sel.begin(), sel.end(), kind) != sel.end()) return;
    // Kinds are appended, so the order of deployment decides the position that ChangeCatID later
    // takes as posid.
    sel.push_back(kind);
    if (newCatPanel)
        newCatPanel->SetInfo(kind);
    else
        CardRules::Grant(myInfo, kind, 1);  // the announcement's copy, also without its panel
    SaveMyInfo();
}

void GameManager::ChangeCatID(int posid, int id, int changeid) {
    if (posid < 0 || posid > 3) return;
    // Only this position's routine is stopped; changes running at the other positions carry on
    // with their own lists.
    StopRoutine(catChangeRoutines[posid]);
    changeCatLists[posid].clear();
    catChangeRoutines[posid] = StartRoutine(CatChangeCor(posid, id, changeid));
}

eng::Routine GameManager::CatChangeCor(int posid, int id, int changeid) {
    auto oldKindBusy = [this, id] {
        // Checks all slots again each frame. One busy cat of the old kind holds back the whole
        // swap, so the cats change together.
        for (CatSlot* s : board().allSlots)
            if (s && s->cat && s->cat->id == id && s->cat->isUnion) return true;
        return false;
    };
    // A cat of the old kind still inside a merge finishes it first.
    while (oldKindBusy()) co_await eng::NextFrame();

    // A reference into the member array, not a copy: the cats added below stay listed there until
    // the next change at this position clears them.
    std::vector<Cat*>& list = changeCatLists[posid];
    const std::vector<CatSlot*> slots = board().allSlots;
    for (CatSlot* slot : slots) {
        Cat* old = slot ? slot->cat : nullptr;
        if (!old || old->id != id) continue;
        const int grade = old->grade;
        // The slot's data is removed while the old cat is still in place, and the slot is filled
        // again by CatSetSlot once the new cat has its grade.
        board().RemoveSlotData(slot);
        old->SetSortingOrder(100);
        old->localScale = {1, 1, 1};
        SceneServices::Despawn(old);
        Cat* cat = board().SpawnCat(changeid);
        // When no cat could be spawned the slot stays empty and the loop goes on with the next
        // one.
        if (!cat) continue;
        cat->ApplyTint(eng::Color::White());
        cat->SetGrade(grade);
        cat->SetGradeTextLayer(true);
        cat->SetSortingOrder(200);
        board().CatSetSlot(cat, slot, false);
        board().SetStandardDamage(cat);
        cat->damage = GetGradeDamage(cat->standardDamage, grade);
        list.push_back(cat);
    }
    if (posid < static_cast<int>(myInfo.selectCats.size())) myInfo.selectCats[posid] = changeid;
    // Saved before the wait below, so the new deployment is kept even if the pop-in never plays.
    SaveMyInfo();

    // The new cats pop in once the collection is closed.
    while (isStop) co_await eng::NextFrame();
    auto& tweens = GetScene().tweens();
    for (Cat* cat : list) {
        if (!cat->activeSelf()) continue;
        // Cat and grade text start from makeVector and grow to 1 with the same length and ease, so
        // they move as one.
        cat->localScale = makeVector;
        if (cat->gradeText) {
            cat->gradeText->localScale = makeVector;
            tweens.Scale(cat->gradeText, 1.0f, 0.2f).Ease(unionScaleEase);
        }
        // Keeps MakeGradeUp and another kind change off the cat until its pop-in tween is done.
        cat->isUnion = true;
        tweens.Scale(cat, 1.0f, 0.2f).Ease(unionScaleEase).OnComplete([cat] {
            cat->SetSortingOrder(100);
            cat->SetGradeTextLayer(false);
            cat->isUnion = false;
        });
    }
    // As long as the pop-in tweens, so the routine ends about when they do.
    co_await eng::WaitSeconds(0.2);
}

void GameManager::MakeGradeUp() {
    auto& tweens = GetScene().tweens();
    bool any = false;
    // Walks makeSlots and fieldSlots, and skips empty slots and cats already at or above the
    // summon grade: with makeGrade 4, a grade 3 cat rises and a grade 5 cat is untouched.
    for (auto* list : {&board().makeSlots, &board().fieldSlots})
        for (CatSlot* s : *list) {
            Cat* cat = s ? s->cat : nullptr;
            if (!cat || cat->grade >= myInfo.makeGrade || cat->isUnion) continue;
            any = true;
            cat->isUnion = true;  // not picked up or merged while it rises
            tweens.Scale(cat, 1.5f, 0.2f).OnComplete([this, cat] {
                CatUpGradeProc(cat);
                GetScene().tweens().Scale(cat, 1.0f, 0.4f).OnComplete([cat] { cat->isUnion = false; });
            });
        }
    // With nothing to raise, no merge pass is scheduled either.
    if (!any) return;
    // Cats that now match merge once the raise is over (real time: the game speed does not hurry it).
    tweens.DelayedCall(0.65f, [this] { board().AutoMergeAll(); }, true);
}

void GameManager::CatUpGradeProc(Cat* cat) {
    if (!cat || !cat->activeSelf()) return;
    eng::Object* label = SceneServices::AddUnionText();
    const int type = std::clamp(cat->type, 0, static_cast<int>(typeColors.size()) - 1);
    if (label) {
        // The label shows the old grade while it grows; raise then swaps in the new number, so a
        // cat going from 2 to 4 shows "2" first and "4" after.
        SceneServices::SetLabelText(label, std::to_string(cat->grade));
        if (auto* l = label->Get<eng::Label>()) l->color = typeColors.empty() ? eng::Color::White() : typeColors[type];
        SceneServices::PlaceOverWorld(label, cat->GetPosition());
    }
    auto raise = [this, cat, label] {
        if (cat->activeSelf()) {
            cat->SetGrade(myInfo.makeGrade);
            // Order counts here: the grade is set, then the standard damage, then the damage that
            // depends on both. The slot data follows, so that the save on the last line includes
            // the new grade.
            board().SetStandardDamage(cat);
            cat->damage = GetGradeDamage(cat->standardDamage, cat->grade);
            board().ChangeSlotDataGrade(cat, cat->catSlot);
            SaveMyInfo();
        }
        if (!label) return;
        SceneServices::SetLabelText(label, std::to_string(myInfo.makeGrade));
        auto* l = label->Get<eng::Label>();
        GetScene().tweens().DelayedCall(0.1f, [this, label, l] {
            // Without a Label component there is nothing to fade, so the object is despawned
            // straight away.
            if (!l) {
                SceneServices::Despawn(label);
                return;
            }
            GetScene().tweens().Fade(l, 0, 0.2f).OnComplete([this, label, l] {
                l->color = eng::Color::White();
                label->localScale = smallVector;
                SceneServices::Despawn(label);
            });
        });
    };
    // The grade must rise even when no label could be had, so raise then runs at once instead of
    // after the tween.
    if (label)
        GetScene().tweens().Scale(label, 1.5f, 0.2f).OnComplete(raise);
    else
        raise();
}

// Touch handling on the board: picking a cat up, dragging it, and every drop outcome — merge, swap,
// move to a free slot, return home, recycle — with the timed merge sequence.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/board/Board.h"
#include "game/combat/CatSlot.h"
#include "game/combat/Cat.h"
#include "game/core/GameManager.h"
#include "game/ui/Rewards.h"
#include "game/ui/SceneServices.h"

namespace {
void RaiseGradeText(Cat* cat, bool raised) {
    if (!cat->gradeText) return;
    eng::Object* layer = raised ? SceneServices::Canvas250() : SceneServices::Canvas150();
    if (layer && cat->gradeText->GetParent() != layer) cat->gradeText->SetParent(layer, true);
    if (auto* label = cat->gradeText->Get<eng::Label>()) label->sortingOrder = raised ? 250 : 150;
}

// Whether a candidate at `d` beats the best so far (`bestDist`: the reach while there is none yet).
// Candidates come in slot order, so of two equally near the earlier one stays.
bool Nearer(float d, float bestDist, bool haveBest) {
    return d < bestDist || (!haveBest && d == bestDist);
}

bool HasTag(const std::vector<eng::Object*>& hits, const char* tag) {
    return std::any_of(hits.begin(), hits.end(), [tag](eng::Object* o) { return o->tag == tag; });
}
}  // namespace

void Board::ColorMakeCats(Cat* picked) {
    for (CatSlot* s : makeSlots) {
        Cat* c = s->cat;
        if (!c) continue;
        bool same = !picked || (c->id == picked->id && c->grade == picked->grade);
        c->ApplyTint(same ? eng::Color::White() : gm_.greyColor);
    }
}

void Board::CatchInput() {
    eng::Scene& scene = gm_.GetScene();
    eng::Input& input = scene.input();
    eng::Camera& cam = scene.camera();
    if (!selectCat1) {
        if (input.GetTouchCount() == 0 || gm_.isStop) return;
        const eng::Touch& touch = input.GetTouch(0);
        if (touch.phase != eng::TouchPhase::Began) return;
        eng::Vec3 world = cam.ScreenToWorld(touch.position);
        touchRay = scene.physics().Raycast(world.xy(), {0, 0}, 1000, mask);
        Cat* cat = nullptr;
        if (touchRay) {
            // A touch on a cat is that cat's, however near another one stands.
            cat = dynamic_cast<Cat*>(touchRay.object);
            if (!cat || cat->isUnion || cat->isLock) return;
            if (!lessons_->TutorialAllowsPick(cat)) return;
        } else {
            // A finger that misses every cat takes the nearest one within its reach, unless the
            // interface took the touch.
            if (scene.IsTouchOnUI(touch.id)) return;
            cat = NearestPickableCat(world.xy());
            if (!cat) return;
        }
        selectCat1 = cat;
        ColorMakeCats(cat);
        cat->SetSortingOrder(200);
        RaiseGradeText(cat, true);
        if (makeBtn) makeBtn->SetActive(false);
        // The bin is kept out of the way during the first three stages of a first play.
        if (recycle) recycle->SetActive(gm_.myInfo.rebirthCnt != 0 || gm_.myInfo.stage > 3);
        return;
    }

    // A drag whose finger vanished (focus lost, touch cancelled) puts the cat back where it stood.
    if (input.GetTouchCount() == 0 || input.GetTouch(0).phase == eng::TouchPhase::Canceled) {
        selectCat2 = nullptr;
        if (selectCat1->catSlot) CatSetSlot(selectCat1, selectCat1->catSlot, true);
        selectCat1->localScale = {1, 1, 1};
        selectCat1->SetSortingOrder(100);
        RaiseGradeText(selectCat1, false);
        selectCat1 = nullptr;
        if (IsMakeSlotEmpty()) ShowRecycle(false);
        ColorMakeCats(nullptr);
        return;
    }
    const eng::Touch& touch = input.GetTouch(0);
    selectCat1->localScale = gm_.bigVector;
    eng::Vec3 world = cam.ScreenToWorld(touch.position);
    auto hits = scene.physics().OverlapPointAll(world.xy());
    // Over the make area, or within a finger's reach of a make slot, the cat waits; elsewhere it fights.
    const bool overMakeArea = HasTag(hits, "MakeSlot");
    const CatSlot* reached = overMakeArea ? nullptr : NearestDropSlot(world.xy(), hits);
    if (overMakeArea || (reached && !reached->isField))
        selectCat1->SetMakeSlot();
    else
        selectCat1->SetFieldSlot();
    selectCat1->SetPosition({world.x, world.y, selectCat1->GetPosition().z});
    if (touch.phase == eng::TouchPhase::Ended) {
        touchUpRay = scene.physics().Raycast(world.xy(), {0, 0}, 0, mask);
        selectCat2 = nullptr;
        for (eng::Object* o : hits) {
            auto* c = dynamic_cast<Cat*>(o);
            if (c && c != selectCat1 && !c->isLock) selectCat2 = c;  // the last one found wins
        }
        // A lift on open ground, near a cat: a drop on that cat (a locked one is passed over, and the
        // drop then meets its occupied slot).
        if (CatSlot* near = NearestDropSlot(world.xy(), hits);
            near && near->cat && near->cat != selectCat1 && !near->cat->isLock)
            selectCat2 = near->cat;
        CatPointerUp();
    }
}

void Board::CatPointerUp() {
    if (!selectCat1) return;
    eng::Scene& scene = gm_.GetScene();
    if (selectCat2) {
        if (selectCat2->isUnion) {
            // A cat inside a merge takes no part in a drop: the dragged cat goes home.
            if (selectCat1->catSlot) CatSetSlot(selectCat1, selectCat1->catSlot, true);
        } else if (selectCat1->id == selectCat2->id && selectCat1->grade == selectCat2->grade) {
            if (selectCat1->isUnion) {
                if (selectCat1->catSlot) selectCat1->SetPosition(selectCat1->catSlot->GetPosition());
            } else {
                StartUnion(selectCat1, selectCat2);
            }
            selectCat1->SetSortingOrder(100);
            RaiseGradeText(selectCat1, false);
            selectCat1->localScale = {1, 1, 1};
            selectCat1 = nullptr;
            selectCat2 = nullptr;
            ColorMakeCats(nullptr);
        } else {
            CatSwap(selectCat1, selectCat2);
        }
    } else {
        eng::Vec3 world = scene.camera().ScreenToWorld(
            scene.input().GetTouchCount() > 0 ? scene.input().GetTouch(0).position : eng::Vec2{});
        const auto hits = scene.physics().OverlapPointAll(world.xy());
        CatSlot* targetSlot = NearestDropSlot(world.xy(), hits);  // only when the lift met nothing
        if (targetSlot && lessons_->TutorialRefusesFieldDrop(selectCat1, targetSlot)) targetSlot = nullptr;
        for (eng::Object* o : hits) {
            if (o->tag == "CatSlot") {
                auto* slot = static_cast<CatSlot*>(o);
                if (lessons_->TutorialRefusesFieldDrop(selectCat1, slot))
                    break;  // the second lesson merges first
                targetSlot = slot;
            } else if (o->tag == "Recycle") {
                Recycle();
            }
        }
        if (selectCat1) {
            if (targetSlot) {
                if (targetSlot->cat) targetSlot = selectCat1->catSlot;
                if (targetSlot) CatSetSlot(selectCat1, targetSlot, true);
            } else if (selectCat1->catSlot) {
                CatSetSlot(selectCat1, selectCat1->catSlot, true);
            }
        }
    }
    // Every drop ends here.
    if (IsMakeSlotEmpty())
        ShowRecycle(false);
    else
        ShowRecycle(true);  // no make slot free: the bin stands in the button's place
    if (selectCat1) {
        selectCat1->SetSortingOrder(100);
        selectCat1->localScale = {1, 1, 1};
        RaiseGradeText(selectCat1, false);
    }
    selectCat1 = nullptr;
    selectCat2 = nullptr;
    for (CatSlot* s : makeSlots)
        if (s->cat) {
            s->cat->ApplyTint(eng::Color::White());
            s->OnReturnToSlot();
        }
}

float Board::TouchReach() const {
    const eng::Scene& scene = gm_.GetScene();
    const float ppu = scene.camera().PixelsPerUnit();
    if (scene.MinTouchSize() <= 0 || ppu <= 0) return 0;
    return scene.MinTouchSize() * 0.5f / ppu;
}

Cat* Board::NearestPickableCat(eng::Vec2 world) const {
    const float reach = TouchReach();
    if (reach <= 0) return nullptr;
    Cat* best = nullptr;
    float bestDist = reach;
    for (CatSlot* slot : allSlots) {
        Cat* cat = slot->cat;
        if (!cat || !cat->IsActiveInHierarchy() || cat->isUnion || cat->isLock) continue;
        const float d = eng::Vec2::Distance(cat->GetPosition().xy(), world);
        if (!Nearer(d, bestDist, best != nullptr) || !lessons_->TutorialAllowsPick(cat)) continue;
        best = cat;
        bestDist = d;
    }
    return best;
}

CatSlot* Board::NearestDropSlot(eng::Vec2 world, const std::vector<eng::Object*>& hits) const {
    const float reach = TouchReach();
    if (reach <= 0) return nullptr;
    for (const eng::Object* o : hits)
        if (o->tag == "CatSlot" || o->tag == "Recycle" || (o->tag == "Cat" && o != selectCat1))
            return nullptr;
    CatSlot* best = nullptr;
    float bestDist = reach;
    for (CatSlot* slot : allSlots) {
        if (!slot->IsActiveInHierarchy()) continue;
        const float d = eng::Vec2::Distance(slot->GetPosition().xy(), world);
        if (!Nearer(d, bestDist, best != nullptr)) continue;
        best = slot;
        bestDist = d;
    }
    return best;
}

void Board::StartUnion(Cat* cat1, Cat* cat2) {
    gm_.StartRoutine(UnionCor(cat1, cat2));
}

eng::Routine Board::UnionCor(Cat* cat1, Cat* cat2) {
    if (lessons_->TutorialRefusesMerge(cat2)) {
        if (cat1->catSlot) CatSetSlot(cat1, cat1->catSlot, true);
        co_return;
    }
    if (cat1->isUnion || cat2->isUnion || !cat2->catSlot) co_return;
    cat1->isUnion = true;
    cat2->isUnion = true;
    co_await eng::WaitSeconds(0.01);

    // The slots are held by id across the waits: a chapter change during the merge frees this map's
    // slots and seats both cats on the new map's slots of the same ids.
    eng::Scene& scene = gm_.GetScene();
    if (!cat1->catSlot || !cat2->catSlot) {
        cat1->isUnion = false;
        cat2->isUnion = false;
        co_return;
    }
    const int slot1Id = cat1->catSlot->id;
    const int slot2Id = cat2->catSlot->id;
    eng::Vec3 p = cat2->catSlot->GetPosition();
    cat1->SetPosition(p - eng::Vec3(1, 0, 0));
    cat2->SetPosition(p + eng::Vec3(1, 0, 0));
    cat1->localScale = gm_.smallVector;
    cat2->localScale = gm_.smallVector;
    RaiseGradeText(cat1, true);
    RaiseGradeText(cat2, true);
    cat1->SetSortingOrder(200);
    cat2->SetSortingOrder(200);
    // Shared with the tween's callback, which may outlive this routine if the routine is stopped.
    auto slid = std::make_shared<bool>(false);
    scene.tweens().Move(cat1, p, 0.3f).Ease(gm_.unionEase);
    scene.tweens().Move(cat2, p, 0.3f).Ease(gm_.unionEase).OnComplete([slid] { *slid = true; });
    // A frame-by-frame wait: g++ 12 destroys a capturing predicate temporary of co_await WaitUntil twice.
    while (!*slid) co_await eng::NextFrame();

    // Where the survivor stands now: its slot on whichever map is current.
    if (CatSlot* slot2 = SlotById(slot2Id)) p = slot2->GetPosition();
    cat2->SetPosition(p);
    SceneServices::PlaySound("Union");
    lessons_->TutorialOnMerge(cat2);
    cat2->localScale = gm_.bigVector;
    scene.tweens().Scale(cat2, 1.0f, 0.2f);
    RemoveSlotData(SlotById(slot1Id));
    cat1->SetSortingOrder(10);
    cat2->SetSortingOrder(10);
    RaiseGradeText(cat1, false);
    RaiseGradeText(cat2, false);
    cat1->localScale = {1, 1, 1};
    SceneServices::Despawn(cat1);  // its grade label goes back with it
    if (recycle && recycle->activeSelf()) ShowRecycle(false);
    if (eng::Object* fx = SceneServices::AddObj("unionEffect")) fx->SetPosition(p);
    cat2->UpGrade();
    if (eng::Object* label = SceneServices::AddUnionText()) {
        SceneServices::SetLabelText(label, std::to_string(cat2->grade));
        if (auto* l = label->Get<eng::Label>())
            l->color = gm_.typeColors[static_cast<size_t>(std::clamp(cat2->type, 0, 6))];
        SceneServices::PlaceOverWorld(label, cat2->GetPosition());
        // The pop ends half a second later, perhaps on another map: the slots are looked up then.
        SceneServices::PopUnionText(label, [this, slot1Id, slot2Id] {
            if (CatSlot* s = SlotById(slot1Id)) s->ForceSetCatIn();
            if (CatSlot* s = SlotById(slot2Id)) s->ForceSetCatIn();
        });
    }
    cat1->isUnion = false;
    cat2->isUnion = false;
    co_await eng::WaitRealSeconds(0.1);
    if (autoMerge && cat2->catSlot && !cat2->catSlot->isField && cat2->IsActiveInHierarchy()) AutoMerge(cat2);
}

void Board::CatSwap(Cat* cat1, Cat* cat2) {
    if (!lessons_->TutorialAllowsSwap(cat2)) {
        if (cat1->catSlot) CatSetSlot(cat1, cat1->catSlot, true);
        return;
    }
    CatSlot* a = cat2->catSlot;
    CatSlot* b = cat1->catSlot;
    if (!a || !b) {
        if (b) CatSetSlot(cat1, b, true);
        return;
    }
    a->cat = nullptr;
    b->cat = nullptr;
    cat1->catSlot = nullptr;
    cat2->catSlot = nullptr;
    CatSetSlot(cat1, a, false);
    CatSetSlot(cat2, b, true);
    cat2->ApplyTint(eng::Color::White());
    a->ForceSetCatIn();
    b->ForceSetCatIn();
}

int Board::RecycleRefund(int grade, int makeGrade, int makeCash) {
    int m = std::min(1, grade - makeGrade + 1);
    // A cat two or more grades below the summon grade would make the refund negative: it refunds nothing.
    if (m <= 0) return 0;
    float amount = static_cast<float>(makeCash) * static_cast<float>(m) * 0.8f;
    return static_cast<int>(amount);
}

void Board::Recycle() {
    if (!selectCat1) return;
    Cat* cat = selectCat1;
    SceneServices::PlaySound("ReCycle");
    RemoveSlotData(cat->catSlot);
    int refund = RecycleRefund(cat->grade, gm_.myInfo.makeGrade, gm_.myInfo.makeCash);
    cat->SetSortingOrder(100);
    RaiseGradeText(cat, false);
    cat->localScale = {1, 1, 1};
    SceneServices::Despawn(cat);
    rewards_.CashTextProc(refund);  // a sale worth nothing still shows its 0
    ShowRecycle(false);
    selectCat1 = nullptr;
}

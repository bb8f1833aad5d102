// The board: building its objects, opening slots, the one placement operation that mirrors cats into
// the record's slot list and saves, the restore at start-up, and the summon button / recycle bin swap.
#include "game/board/Board.h"

#include "game/combat/Fight.h"
#include "game/core/GameManager.h"

#include <algorithm>
#include <string>

#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ui/SceneServices.h"
#include "game/combat/BoardLayers.h"
#include "game/combat/CatSlot.h"
#include "game/board/SummonButton.h"
#include "game/combat/Cat.h"
#include "game/combat/CatKinds.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyImage.h"
#include "game/combat/GradeDamage.h"
#include "game/core/RecordBounds.h"
#include "game/combat/PooledEffect.h"

namespace {
// Keeps the cats on the board in step with the saved slot list. Three things have to agree:
// slot->cat, cat->catSlot and the record entry that FindSlotData looks up by slot id. CatSetSlot
// updates all three and saves, while RemoveSlotData clears only the slot and its entry. BuildBoard
// has to run before cats are spawned, since it registers their pools, and slots must be active
// before RestoreBoard, which skips closed ones. The pointer returned here lasts only until
// slotDatas is rebuilt or grows.
SlotData* FindSlotData(MyInfo& info, int slotId) {
    for (auto& d : info.slotDatas)
        if (d.slotID == slotId) return &d;
    return nullptr;  // a slot id without a record changes nothing
}
}  // namespace

void Board::BuildBoard() {
    eng::Scene& scene = gm_.GetScene();
    gm_.artAvailable = scene.resources().Exists("atlas/atlas.json");
    mask = eng::LayerMask::Bit(BoardLayers::Cat());
    slotmask = eng::LayerMask::Bit(BoardLayers::CatSlot());
    BoardLayers::Enemy();
    catView = scene.Create<eng::Object>("CatView");
    fight_.enemyView = scene.Create<eng::Object>("EnemyView");
    fight_.bulletView = scene.Create<eng::Object>("BulletView");

    // One pool per cat kind, keyed by the card id in decimal; a new cat takes its card's values.
    for (int kind = 0; kind < 24; ++kind) {
        // The key must match the one SpawnCat asks for: kind 7 is registered and requested as "7".
        scene.pools().RegisterTemplate(std::to_string(kind),
                                       [kind](eng::Scene& s, eng::Object* holder) -> eng::Object* {
                                           // The card is read when a cat is created, not when the
                                           // pool is registered, so it carries the record's values
                                           // of that moment. A kind without a card keeps what
                                           // CreateCatOfKind gave it.
                                           Cat* cat = CreateCatOfKind(s, holder, kind);
                                           if (GameManager* gm = GameManager::Instance;
                                               gm && kind < static_cast<int>(gm->myInfo.cardDatas.size()))
                                               cat->SetInfo(gm->myInfo.cardDatas[static_cast<size_t>(kind)]);
                                           return cat;
                                       });
    }
    PooledEffect::Register(scene, "dieEffect", "fx/death", eng::Color::FromBytes(255, 240, 200), 1.1f);
    PooledEffect::Register(scene, "unionEffect", "fx/merge", eng::Color::FromBytes(255, 230, 120), 1.6f);
    // An enemy got to the cats' home at the end of the road.
    PooledEffect::Register(scene, "goalEffect", "fx/goal_hit", eng::Color::FromBytes(255, 60, 60), 3.2f);
    PooledEffect::RegisterCashText(scene, "plusCashText");

    // The 21 enemies of the scene, reused stage after stage; each has its bar beside it.
    fight_.enemies.clear();
    for (int i = 0; i < 21; ++i) {
        auto* bar = scene.Create<EnemyImage>("EnemyImage" + std::to_string(i), fight_.enemyView);
        bar->SetActive(false);
        auto* e = scene.Create<Enemy>("Enemy" + std::to_string(i), fight_.enemyView);
        // Index equals the enemy's place in fight_.enemies. The last one, i = 20, gets id 1 and
        // the other twenty get 0.
        e->Index = i;
        e->id = (i == 20) ? 1 : 0;
        e->enemyImage = bar;
        e->SetActive(false);
        e->ready = true;
        fight_.enemies.push_back(e);
    }

    // The recycle bin is a world object: a dragged cat is dropped on it by the same point query as
    // on a slot. The summon button sits over the same place in the interface.
    recycle = scene.Create<eng::Object>("Recycle");
    recycle->tag = "Recycle";
    // Sharing the slots' layer puts the bin within slotmask; its tag sets it apart from a real
    // slot.
    recycle->layer = BoardLayers::CatSlot();
    auto* bin = recycle->Add<eng::Sprite>();
    bin->picture = "ui/recycle";
    bin->shape = eng::Shape::RoundedRect;
    bin->color = SceneServices::ArtAvailable() ? eng::Color::White() : eng::Color::FromBytes(90, 160, 110);
    bin->size = {1.7f, 1.7f};
    bin->sortingOrder = 5;
    auto* binBox = recycle->Add<eng::BoxCollider>();
    binBox->size = {1.9f, 1.9f};
    // found by point queries only: no trigger, so no overlap pairs with every cat standing on it
    recycle->SetActive(false);

    auto* button = scene.Create<SummonButton>("MakeBtn", scene.CanvasRoot(), *this);
    makeBtn = button;
    summonButton = button;
    makeMaskObj = button->mask;
    makeCashText = button->priceText;
    makeGradeText = button->gradeText;
    makeBtnMask = button->highlight;
}

// Bin and summon button take turns, so one shows while the other is hidden. The null checks let
// this run before BuildBoard has made them.
void Board::ShowRecycle(bool show) {
    if (recycle) recycle->SetActive(show);
    if (makeBtn) makeBtn->SetActive(!show);
}

// Opens the first makeSlotCnt slots, so a count of 5 opens indices 0 to 4, and a count beyond the
// list opens them all. It never closes a slot. The test for a free slot comes afterwards so that
// newly opened slots count, and one free slot brings the summon button back.
void Board::SetMakeSlot() {
    for (size_t i = 0; i < makeSlots.size(); ++i)
        if (static_cast<int>(i) < gm_.myInfo.makeSlotCnt) makeSlots[i]->SetActive(true);
    if (IsMakeSlotEmpty()) ShowRecycle(false);
}

void Board::SetFieldSlot() {
    for (size_t i = 0; i < fieldSlots.size(); ++i)
        if (static_cast<int>(i) < gm_.myInfo.fieldSlotCnt) fieldSlots[i]->SetActive(true);
}

// Raises the count up to its maximum and opens the first closed field slot, if there is one.
// Nothing is saved here.
void Board::FieldSlotOpen() {
    if (gm_.myInfo.fieldSlotCnt < RecordBounds::kMaxFieldSlotCnt) gm_.myInfo.fieldSlotCnt += 1;
    for (CatSlot* s : fieldSlots)
        if (!s->activeSelf()) {
            s->SetActive(true);
            break;
        }
}

// A closed slot does not count as free, even though it holds no cat.
bool Board::IsMakeSlotEmpty() {
    for (CatSlot* s : makeSlots)
        if (s->activeSelf() && !s->cat) return true;
    return false;
}

void Board::AddSlotData(Cat* cat, CatSlot* slot) {
    // CatSetSlot comes through here on every move, so a cat already listed must not be added
    // twice. Cats placed on field slots are listed as well.
    if (std::find(makeCats.begin(), makeCats.end(), cat) == makeCats.end()) makeCats.push_back(cat);
    if (SlotData* d = FindSlotData(gm_.myInfo, slot->id)) {
        d->catID = cat->id;
        d->isCat = 1;
        d->catGrade = cat->grade;
    }
}

CatSlot* Board::SlotById(int id) const {
    for (CatSlot* s : allSlots)
        if (s && s->id == id) return s;
    return nullptr;
}

// Leaves the cat's own catSlot and its place in makeCats alone; a caller taking the cat off the
// board has to deal with those.
void Board::RemoveSlotData(CatSlot* slot) {
    if (!slot) return;
    slot->cat = nullptr;
    if (SlotData* d = FindSlotData(gm_.myInfo, slot->id)) {
        d->isCat = 0;
        d->catID = -1;
        d->catGrade = -1;
    }
}

void Board::ChangeSlotDataGrade(Cat* cat, CatSlot* slot) {
    if (!slot) return;
    if (SlotData* d = FindSlotData(gm_.myInfo, slot->id)) d->catGrade = cat->grade;
}

void Board::AddMakeCat(Cat* cat) {
    if (std::find(makeCats.begin(), makeCats.end(), cat) == makeCats.end()) makeCats.push_back(cat);
}

void Board::RemoveMakeCat(Cat* cat) {
    std::erase(makeCats, cat);
}

std::vector<Cat*> Board::FieldCats() const {
    std::vector<Cat*> cats;
    for (CatSlot* slot : fieldSlots)
        if (slot && slot->cat) cats.push_back(slot->cat);
    return cats;
}

void Board::CatSetSlot(Cat* cat, CatSlot* slot, bool isSound) {
    lessons_->TutorialOnPlace(cat, slot);
    cat->slotID = slot->id;
    if (slot->isField) {
        cat->SetFieldSlot();
        if (isSound) SceneServices::PlaySound("SetSlot");
    } else {
        cat->SetMakeSlot();
        if (isSound) SceneServices::PlaySound("CatReturn");
    }
    // The old slot is cleared before the new one is written. If a cat is put back on the slot it
    // came from, the reverse order would wipe the entry just made and save the slot as empty.
    if (cat->catSlot) RemoveSlotData(cat->catSlot);
    AddSlotData(cat, slot);
    cat->catSlot = slot;
    eng::Vec3 p = slot->GetPosition();
    // Only x and y follow the slot; the cat keeps its own depth.
    cat->SetPosition({p.x, p.y, cat->GetPosition().z});
    slot->cat = cat;
    // Merging waits until cat, slot and record all point at each other, and comes before the save
    // so that its result is stored. Cats on field slots and cats with isUnion set are left out.
    if (autoMerge && !cat->isUnion && !slot->isField) AutoMerge(cat);
    gm_.SaveMyInfo();
}

// Rebuilds the list from the slots, which drops entries for ids no longer on the board. Empty
// slots get zeros here but -1 in RemoveSlotData, so emptiness must be read from isCat: a catID of
// 0 is also a real kind.
void Board::slotDataSave() {
    gm_.myInfo.slotDatas.clear();
    for (auto* list : {&makeSlots, &fieldSlots})
        for (CatSlot* s : *list) {
            if (s->cat)
                gm_.myInfo.slotDatas.emplace_back(s->id, 1, s->cat->id, s->cat->grade);
            else
                gm_.myInfo.slotDatas.emplace_back(s->id, 0, 0, 0);
        }
}

std::vector<Cat*> Board::GetCats() {
    std::vector<Cat*> cats;
    for (CatSlot* s : allSlots)
        if (s->cat) cats.push_back(s->cat);
    return cats;
}

Cat* Board::SpawnCat(int kind) {
    // Through the pool manager, which fills a kind's pool to 20 cats on its first summon.
    eng::Object* obj = SceneServices::AddObj(std::to_string(kind), catView);
    // Gives null when the pool yields no object or one that is not a Cat, which RestoreBoard
    // checks for.
    return dynamic_cast<Cat*>(obj);
}

// Copies the card's base values and leaves the cat as it was if no card matches. The damage for
// the cat's grade is not set here; RestoreBoard derives it afterwards.
void Board::SetStandardDamage(Cat* cat) {
    for (const CardData& card : gm_.myInfo.cardDatas)
        if (card.cardID == cat->id) {
            cat->standardDamage = card.damage;
            cat->skillValue = card.skillvalue1;
            cat->skillValue2 = card.skillvalue2;
            cat->attackSpeed = card.attackSpeed;
            return;
        }
}

// Carries a changed card to the placed cats of its kind. Damage is worked out for each cat, since
// two cats of one kind can have different grades.
void Board::ChangeStandarDamage(const CardData& data) {
    for (auto* list : {&makeSlots, &fieldSlots})
        for (CatSlot* s : *list) {
            Cat* c = s->cat;
            if (!c || c->id != data.cardID) continue;
            c->attackSpeed = data.attackSpeed;
            c->skillValue = data.skillvalue1;
            c->skillValue2 = data.skillvalue2;
            c->damage = GetGradeDamage(data.damage, c->grade);
        }
}

void Board::RestoreBoard() {
    // The loop walks a copy because CatSetSlot writes to slotDatas, and saves, while the restore
    // is still going on.
    for (const SlotData& d : std::vector<SlotData>(gm_.myInfo.slotDatas)) {
        if (d.isCat != 1) continue;
        if (d.catID < 0 || d.catID >= 24 || d.catGrade < 1) continue;  // a damaged record restores nothing
        for (auto* list : {&makeSlots, &fieldSlots})
            for (CatSlot* s : *list) {
                // A closed or occupied slot is passed over, so if two entries name the same slot,
                // a cat restored from the first one keeps it.
                if (s->id != d.slotID || !s->activeSelf() || s->cat) continue;
                Cat* cat = SpawnCat(d.catID);
                if (!cat) continue;
                cat->SetGrade(d.catGrade);
                // This has to come before the next line, which scales standardDamage by the grade.
                SetStandardDamage(cat);
                cat->damage = GetGradeDamage(cat->standardDamage, d.catGrade);
                CatSetSlot(cat, s, false);
            }
    }
}

// Frees the locked cats on both kinds of slot and takes away their silence effect. The pointer is
// cleared after the despawn so that the same object is not handed back a second time.
void Board::CatsUnLock() {
    for (auto* list : {&fieldSlots, &makeSlots})
        for (CatSlot* s : *list) {
            Cat* c = s->cat;
            if (!c || !c->isLock) continue;
            c->isLock = false;
            if (c->silenceObj) {
                SceneServices::Despawn(c->silenceObj);
                c->silenceObj = nullptr;
            }
        }
}

// The cat unit: forms, targeting, attack rhythm, grade changes and the grade label.
#include "game/combat/Cat.h"

#include <algorithm>
#include <cmath>

#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/combat/BearAnimator.h"
#include "game/combat/BoardLayers.h"
#include "game/combat/Bullet.h"
#include "game/combat/ElementArt.h"
#include "game/combat/CatBoard.h"
#include "game/combat/CatSlot.h"
#include "game/combat/Enemy.h"
#include "game/combat/Fight.h"
#include "game/core/GameManager.h"
#include "game/core/MyInfo.h"
#include "game/core/NumberFormat.h"
#include "game/ui/SceneServices.h"

namespace {

// The ring's colour where the pictures are plain shapes: bronze, silver, gold, gold, ruby, prism.
eng::Color PlainGradeMarkColor(int step) {
    static const eng::Color kColors[kGradeMarkSteps] = {
        eng::Color::FromBytes(217, 137, 74),  eng::Color::FromBytes(195, 204, 214),
        eng::Color::FromBytes(255, 198, 41),  eng::Color::FromBytes(255, 226, 122),
        eng::Color::FromBytes(255, 79, 123),  eng::Color::FromBytes(143, 232, 255)};
    return kColors[std::clamp(step, 1, kGradeMarkSteps) - 1];
}

// Where the marks sit, in the cat's own units, for the waiting picture (1 unit) and the fighting one
// (drawn at 0.75). The ring stays wider than the fighting picture, so it shows round it.
constexpr float kRingSize = 1.22f;
constexpr float kFieldRingSize = 1.12f;
constexpr float kElementMarkSize = 0.42f;
constexpr eng::Vec3 kElementMarkAt{-0.36f, 0.3f, 0};
constexpr float kFieldScale = 0.75f;
constexpr float kFieldElementMarkScale = 0.85f;

}  // namespace

// Runs a cat from waiting piece to fighter. The card id fixes rarity and type: id 13 gives rarity
// 1, type 4. A cat shows either the still picture of a make slot or the animated field form, and
// SetMakeSlot and SetFieldSlot switch between them. On the field two loops cooperate: Update holds
// or replaces the target each frame, while AttackCor wakes at a fixed interval and fires at that
// target. OnEnable and OnDisable borrow and return the grade label and keep the manager's list of
// cats in step.
Cat::Cat(int cardId) : id(cardId), rarity(cardId % 4), type(cardId / 4 + 1) {}

void Cat::SetGrade(int value) {
    grade = value;
    if (gradeText) SceneServices::SetLabelText(gradeText, std::to_string(grade));
    RefreshGradeMark();
}

void Cat::RefreshGradeMark() {
    if (!gradeMark) return;
    const int step = GradeMarkStep(grade);
    gradeMark->owner->SetActive(step > 0);
    if (step == 0) return;
    gradeMark->picture = GradeMarkPicture(grade);
    eng::Color base = SceneServices::ArtAvailable() ? eng::Color::White() : PlainGradeMarkColor(step);
    gradeMark->color = base * tintColor;
}

void Cat::PlaceMarks(bool field) {
    if (gradeMark) {
        const float ring = field ? kFieldRingSize : kRingSize;
        gradeMark->size = {ring, ring};
    }
    if (elementMark) {
        const float s = field ? kFieldElementMarkScale : 1.0f;
        elementMark->owner->localPosition = kElementMarkAt * (field ? kFieldScale : 1.0f);
        elementMark->owner->localScale = {s, s, 1};
    }
}

void Cat::Awake() {
    tag = "Cat";
    layer = BoardLayers::Cat();
    auto* col = Add<eng::CircleCollider>();
    col->radius = 0.5f;
    eng::Scene& scene = GetScene();
    eng::Color body = SceneServices::TypeColor(type);

    auto* still = scene.Create<eng::Object>("Still", this);
    OnMakeSprite = still->Add<eng::Sprite>();
    OnMakeSprite->picture = "cat/" + std::to_string(id);
    OnMakeSprite->shape = eng::Shape::Circle;
    OnMakeSprite->size = {1.0f, 1.0f};
    OnMakeSprite->sortingOrder = 100;
    OnMakeSprite->color = eng::Color::White();
    bodyColor = body;

    // The grade ring behind the cat and the element's emblem over its upper left.
    auto* ring = scene.Create<eng::Object>("GradeMark", this);
    gradeMark = ring->Add<eng::Sprite>();
    gradeMark->shape = eng::Shape::Circle;
    gradeMark->size = {kRingSize, kRingSize};
    gradeMark->sortingOrder = 99;
    auto* emblem = scene.Create<eng::Object>("ElementMark", this);
    elementMark = emblem->Add<eng::Sprite>();
    elementMark->picture = ElementMarkPicture(type);
    elementMark->shape = eng::Shape::Circle;
    elementMark->size = {kElementMarkSize, kElementMarkSize};
    elementMark->sortingOrder = 101;
    PlaceMarks(false);

    BearAnim = scene.Create<BearAnimator>("Bear", this);
    BearAnim->cat = this;
    for (int f = 0; f < 3; ++f)
        BearAnim->AttackSheet.push_back("cat/" + std::to_string(id) + "/attack/" + std::to_string(f));
    BearAnim->sprite->picture = BearAnim->AttackSheet[0];
    BearAnim->sprite->sortingOrder = 100;
    BearAnim->SetActive(false);

    aimObj = scene.Create<eng::Object>("Aim", this);
    auto* mark = scene.Create<eng::Object>("Mark", aimObj);
    mark->localPosition = {0.62f, 0, 0};
    auto* markSprite = mark->Add<eng::Sprite>();
    markSprite->picture = "ui/aim";
    markSprite->shape = eng::Shape::Circle;
    markSprite->size = {0.22f, 0.22f};
    markSprite->color = SceneServices::ArtAvailable() ? eng::Color::White() : body;
    markSprite->sortingOrder = 99;
    aimObj->SetActive(false);

    shotPos = scene.Create<eng::Object>("ShotPos", this);
    shotPos->localPosition = {0.15f, 0.2f, 0};
    gradeTextPos = scene.Create<eng::Object>("GradeTextPos", this);
    // The top of the cat; the grade label is placed from here (GradeLabelWorldPos).
    gradeTextPos->localPosition = {0, 0.45f, 0};

    eng::Object* view = GameManager::Instance ? GameManager::Instance->fight().bulletView : nullptr;
    for (int i = 0; i < kBulletCount; ++i) {
        auto* b = scene.Create<Bullet>("Bullet", this, this);
        b->SetActive(false);
        b->SetPosition(shotPos->GetPosition());
        if (view) b->SetParent(view, true);
        bullets.push_back(b);
    }
    spriteRenderer = OnMakeSprite;
    ApplyTint(eng::Color::White());
}

void Cat::ApplyTint(eng::Color tint) {
    tintColor = tint;
    eng::Color base = SceneServices::ArtAvailable() ? eng::Color::White() : bodyColor;
    eng::Color c = base * tint;
    OnMakeSprite->color = c;
    if (BearAnim && BearAnim->sprite) BearAnim->sprite->color = c;
    if (elementMark)
        elementMark->color = (SceneServices::ArtAvailable() ? eng::Color::White() : bodyColor) * tint;
    RefreshGradeMark();
}

void Cat::SetSortingOrder(int order) {
    OnMakeSprite->sortingOrder = order;
    if (BearAnim && BearAnim->sprite) BearAnim->sprite->sortingOrder = order;
    if (gradeMark) gradeMark->sortingOrder = order - 1;
    if (elementMark) elementMark->sortingOrder = order + 1;
}

int Cat::SortingOrder() const {
    return spriteRenderer ? spriteRenderer->sortingOrder : OnMakeSprite->sortingOrder;
}

void Cat::OnEnable() {
    gradeText = SceneServices::AddGradeText();
    if (gradeText) {
        SceneServices::SetLabelText(gradeText, std::to_string(grade));
        gradeText->localScale = {1, 1, 1};
        SceneServices::PlaceOverWorld(gradeText, GetPosition());
    }
    if (GameManager* gm = GameManager::Instance) gm->fight().catBoard->AddMakeCat(this);
    StopAnimation();
    // The grade is usually given just after the cat leaves the pool; show it once the frame is over.
    StartRoutine(RefreshGradeTextCor());
}

eng::Routine Cat::RefreshGradeTextCor() {
    co_await eng::EndOfFrame();
    RefreshGradeText();
}

void Cat::RefreshGradeText() {
    if (gradeText) SceneServices::SetLabelText(gradeText, std::to_string(grade));
}

void Cat::OnDisable() {
    catSlot = nullptr;
    if (gradeText) {
        if (gradeText->activeSelf()) SceneServices::Despawn(gradeText);
        gradeText = nullptr;
    }
    attackRoutine.Stop();
    attackRoutine = {};
    if (GameManager* gm = GameManager::Instance) gm->fight().catBoard->RemoveMakeCat(this);
}

void Cat::StopAnimation() {
    isOnAnimation = false;
    BearAnim->SetActive(false);
    OnMakeSprite->owner->SetActive(true);
    isMakeSlot = true;
    spriteRenderer = OnMakeSprite;
    PlaceMarks(false);
}

void Cat::SetMakeSlot() {
    target = nullptr;
    isOnAnimation = false;
    aimObj->SetActive(false);
    BearAnim->SetActive(false);
    OnMakeSprite->owner->SetActive(true);
    isMakeSlot = true;
    spriteRenderer = OnMakeSprite;
    PlaceMarks(false);
    attackRoutine.Stop();
    attackRoutine = {};
}

void Cat::ShowFieldForm() {
    OnMakeSprite->owner->SetActive(false);
    BearAnim->SetActive(true);
    isMakeSlot = false;
    spriteRenderer = BearAnim->sprite;
    PlaceMarks(true);
}

void Cat::SetFieldSlot() {
    if (attackRoutine.IsRunning()) return;  // moved between field slots: keeps its rhythm
    ShowFieldForm();
    BearAnim->AnimateIdle();
    isOnAnimation = true;
    // The routine waits before it acts, so the first shot comes one full interval after placing.
    attackRoutine = StartRoutine(AttackCor());
}

// Picks up a changed attack rate, which a running routine ignores; the current wait starts over.
void Cat::RestartAttackRoutine() {
    attackRoutine.Stop();
    attackRoutine = StartRoutine(AttackCor());
}

void Cat::CheckAttackRoutine() {
    if (!attackRoutine.IsRunning()) attackRoutine = StartRoutine(AttackCor());
}

bool Cat::IsWaitingFormShown() const {
    return OnMakeSprite->owner->activeSelf() && isMakeSlot;
}

// Damage returns to the card's figure, so growth from earlier grades is dropped.
void Cat::SetInfo(const CardData& data) {
    level = data.level;
    damage = BigInt(data.damage);
    rarity = data.rarity;
    id = data.cardID;
    attackSpeed = data.attackSpeed;
    range = data.range;
    curCnt = data.curCnt;
    maxCnt = data.maxCnt;
}

float Cat::AttackInterval() const {
    float rate = attackSpeed + (IsWindType(id) ? skillValue : 0.0f);
    bool boosted = GameManager::Instance && GameManager::Instance->fight().speedBoost;
    return boosted ? 1.0f / (rate * 2.0f) : 1.0f / rate;
}

eng::Routine Cat::AttackCor() {
    // The interval is fixed when the rhythm starts; a boost that starts later restarts the routine.
    const float interval = AttackInterval();
    attackRoutineInterval = interval;
    for (;;) {
        co_await eng::WaitSeconds(interval);
        // A beat that finds the game stopped, the cat frozen or no enemy is skipped, and the next
        // try comes a full interval later. AnimateIdle does not cut a swing still running.
        if (GameManager::isStop || isLock || !EnemyInReach()) {
            BearAnim->AnimateIdle();
        } else {
            // Brings the animated form back if StopAnimation showed the still picture while this
            // routine kept running.
            ShowFieldForm();
            BearAnim->AnimateAttack();
            Attack();
        }
    }
}

bool Cat::EnemyInReach() {
    // A held target inside the range overlaps the search circle, so the search cannot come back empty
    // (under ten units, the search's own limit): skip it.
    if (target && target->IsActiveInHierarchy() && range < 10) {
        float sq = (target->GetPosition().xy() - GetPosition().xy()).SqrLength();
        if (sq <= range * range) return true;
    }
    return GetCloseEnemy() != nullptr;
}

Enemy* Cat::GetCloseEnemy() {
    const eng::Vec2 here = GetPosition().xy();
    const eng::LayerMask mask = eng::LayerMask::Bit(BoardLayers::Enemy());
    eng::Physics2D& physics = GetScene().physics();
    Enemy* best = nullptr;
    float bestSq = 100.0f;  // an enemy ten units away or more is never chosen
    auto consider = [&](eng::Object* hit) {
        if (hit->tag != "Enemy") return;
        float sq = (hit->GetPosition().xy() - here).SqrLength();
        if (sq < bestSq) {  // ties keep the enemy the query listed first
            bestSq = sq;
            best = static_cast<Enemy*>(hit);
        }
    };
    // Every enemy is one of the manager's 21, made in their list's order: asking each of them is the
    // range query over the whole board, in its order, without a pass over every collider.
    if (GameManager* gm = GameManager::Instance) {
        for (Enemy* e : gm->fight().enemies)
            if (e->activeSelf() && physics.OverlapsCircle(*e, here, range, mask)) consider(e);
    } else {
        for (eng::Object* hit : physics.OverlapCircleAll(here, range, mask)) consider(hit);
    }
    return best;
}

void Cat::Attack() {
    Bullet* free = nullptr;
    for (Bullet* b : bullets)
        if (!b->activeSelf()) {
            free = b;
            break;
        }
    if (!free || !target) return;
    free->enemy = target;
    free->SetActive(true);
    SceneServices::PlaySound("Attack");
}

void Cat::Skill(Enemy* /*enemy*/) {}

void Cat::Update() {
    if (!isOnAnimation) {
        if (catSlot && catSlot->isField)
            isOnAnimation = true;
        else
            return;
    }
    if (isLock) return;
    if (target) {
        eng::Vec2 d = target->GetPosition().xy() - GetPosition().xy();
        if (aimObj) {
            angle = std::atan2(d.y, d.x) * 57.29578f;
            aimObj->localRotation = angle;
            aimObj->SetActive(true);
        }
        // A live target is kept until it passes the range plus a margin, even if another enemy
        // comes nearer, so the aim does not flicker at the edge.
        if (target->IsActiveInHierarchy() && d.Length() <= range + kHoldMargin) return;
    }
    Enemy* e = GetCloseEnemy();
    if (!e) {
        if (aimObj) aimObj->SetActive(false);
        target = nullptr;
    } else {
        // The aim mark turns to the new target on the next frame.
        target = e;
    }
}

eng::Vec3 Cat::GradeLabelWorldPos() const {
    // At the lower right, like a badge: on a make slot inside the corner of the cat's own plate (above
    // the cat it read as the label of the slot above), on the field at the cat's feet, clear of its
    // face and its element badge.
    eng::Vec3 p = gradeTextPos->GetPosition();
    // The anchor is 0.45 above the centre, so on an unscaled cat the label sits 0.35 below the
    // centre on a make slot and 0.4 below on the field.
    return isMakeSlot ? p + eng::Vec3(0.36f, -0.8f, 0) : p + eng::Vec3(0.38f, -0.85f, 0);
}

void Cat::LateUpdate() {
    if (gradeText) SceneServices::PlaceOverWorld(gradeText, GradeLabelWorldPos());
}

void Cat::UpGrade() {
    GameManager* gm = GameManager::Instance;
    int roll = GetScene().random().Range(0, 100);
    if (roll > gm->myInfo.unionPercent || gm->myInfo.stage < 6) {
        SetGrade(grade + 1);
        damage = damage * 15 / 10;
    } else {
        SetGrade(grade + 2);
        damage = damage * 15 / 10;
        damage = damage * 15 / 10;
    }
    gm->fight().catBoard->ChangeSlotDataGrade(this, catSlot);
}

void Cat::DownGrade() {
    GameManager* gm = GameManager::Instance;
    CatBoard& board = *gm->fight().catBoard;
    if (board.DraggedCat() == this) return;  // the cat being dragged is spared
    if (grade == 1) {
        // Leaves the board the way a recycled cat does.
        if (catSlot) board.RemoveSlotData(catSlot);
        SceneServices::Despawn(this);
        return;
    }
    SetGrade(grade - 1);
    if (grade > 1)
        damage = damage * 10 / 15;
    else
        damage = BigInt(standardDamage);
    if (eng::Object* label = SceneServices::AddUnionText()) {
        SceneServices::SetLabelText(label, std::to_string(grade));
        if (auto* l = label->Get<eng::Label>()) l->color = SceneServices::TypeColor(type);
        SceneServices::PlaceOverWorld(label, GetPosition());
        SceneServices::PopUnionText(label, {}, false);  // its wait counts game time, unlike a merge's
    }
    board.ChangeSlotDataGrade(this, catSlot);
}

// Keeps the texts of two amounts and overwrites them in turn, so repeated hits of equal damage
// skip the formatting. The returned reference points into that store: a later call with a new
// amount may overwrite it.
const Cat::DamageTexts& Cat::DamageText(const BigInt& amount) {
    for (auto& c : cached_)
        if (c.valid && c.amount == amount) return c.texts;
    CachedText& slot = cached_[nextCache_];
    nextCache_ = (nextCache_ + 1) % 2;
    slot.amount = amount;
    slot.texts.digits = amount.ToString();
    slot.texts.shown = NumberFormat::DamageForm(slot.texts.digits);
    slot.valid = true;
    return slot.texts;
}

void Cat::SetGradeTextLayer(bool raised) {
    if (!gradeText) return;
    if (eng::Object* layer = raised ? SceneServices::Canvas250() : SceneServices::Canvas150())
        gradeText->SetParent(layer, true);
    if (auto* label = gradeText->Get<eng::Label>()) label->sortingOrder = raised ? 250 : 150;
}

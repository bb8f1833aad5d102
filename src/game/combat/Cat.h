// A cat on the board: its stats from its card, its grade, the waiting form on a make slot and the
// fighting form on a field slot with its target, attack rhythm and bullets.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/core/BigInt.h"

namespace eng {
class Sprite;
class Label;
}  // namespace eng
class Enemy;
class CatSlot;
class Bullet;
class BearAnimator;
struct CardData;

class Cat : public eng::Object {
  public:
    // ---- stats and state, in the order the game has always kept them
    int id = 0;     // card id of the kind, 0..23
    int grade = 1;  // merge grade; write it through SetGrade so the label follows
    int level = 1, curCnt = 0, maxCnt = 0;
    int rarity = 0;          // 0 normal, 1 rare, 2 epic, 3 legend
    BigInt damage;           // damage of one hit before the target's resistance
    int standardDamage = 0;  // the kind's base damage at grade 1
    int type = 1;            // element 1..6 (card id / 4 + 1)
    int slotID = -1;         // id of the slot it stands on
    float range = 2.5f;      // attack radius, world units
    float attackSpeed = 1;   // attacks per second before bonuses
    float skillValue = 0, skillValue2 = 0;
    bool isUnion = false;                   // inside a merge or summon entrance: cannot be touched or merged
    bool isLock = false;                    // frozen by a boss: neither retargets nor fires
    eng::Sprite* spriteRenderer = nullptr;  // the picture showing now: still picture or animator's
    eng::Sprite* OnMakeSprite = nullptr;    // still picture shown on a make slot
    BearAnimator* BearAnim = nullptr;       // field picture and motions
    eng::Object* gradeText = nullptr;       // the floating grade label (pooled), or none
    eng::Sprite* gradeMark = nullptr;       // the ring of its grade behind it (hidden below grade 3)
    eng::Sprite* elementMark = nullptr;     // its element's emblem at its upper left
    Enemy* target = nullptr;
    CatSlot* catSlot = nullptr;
    eng::Object* silenceObj = nullptr;    // "Silence" marker while locked
    eng::Object* aimObj = nullptr;        // aim marker turned toward the target
    eng::Object* shotPos = nullptr;       // where bullets start
    eng::Object* gradeTextPos = nullptr;  // anchor of the grade label
    eng::RoutineHandle attackRoutine;
    float attackRoutineInterval = 0;  // the wait between shots the running attack routine fixed
    std::vector<Bullet*> bullets;  // the cat's own projectiles, reused
    bool isMakeSlot = true;
    bool isOnAnimation = false;
    float angle = 0;

    // Shots a cat can have in flight at once: the fastest cat (about 3 shots a second with the speed
    // boost) has at most one in the air for the longest flight (a 5.3-unit range at 20 units a second).
    static constexpr int kBulletCount = 2;
    // A held target stays targeted up to this far beyond the range it was picked in.
    static constexpr float kHoldMargin = 0.5f;

    Cat() = default;
    explicit Cat(int cardId);

    int Grade() const { return grade; }
    void SetGrade(int value);

    // ---- overridden by the element kinds
    virtual void Attack();
    virtual void Skill(Enemy* enemy);

    // ---- forms
    void StopAnimation();  // waiting picture, leaving any attack routine alone
    void SetMakeSlot();    // lands on a make slot: waiting form, no target, attack stopped
    void SetFieldSlot();   // lands on a field slot: fighting form and attack rhythm (kept if running)
    void CheckAttackRoutine();
    bool IsWaitingFormShown() const;

    void SetInfo(const CardData& data);
    Enemy* GetCloseEnemy();
    // Whether the nearest-enemy search would find anyone (without searching while the held target is
    // inside the range).
    bool EnemyInReach();
    void UpGrade();
    void DownGrade();
    static bool IsWindType(int id) { return id >= 12 && id <= 15; }
    // Seconds between shots for this cat now (wind kinds add their bonus; the speed boost halves it).
    float AttackInterval() const;
    // Stops the attack routine and starts a new one, which fixes the interval anew (the speed boost).
    void RestartAttackRoutine();

    // The decimal digits and the damage form of a hit of `amount`, cached so a cat that keeps hitting
    // for the same amount does not format its big number again on every hit.
    struct DamageTexts {
        std::string digits, shown;
    };
    const DamageTexts& DamageText(const BigInt& amount);

    // Colour of the picture: `tint` (white normally, the grey colour while another cat is dragged) over
    // the kind's own colour when the pictures are plain shapes.
    void ApplyTint(eng::Color tint);
    eng::Color tintColor = eng::Color::White();
    eng::Color bodyColor = eng::Color::White();
    void SetSortingOrder(int order);  // both pictures
    // Puts the grade label on the upper label layer (over an enlarged cat) or back on the lower one.
    void SetGradeTextLayer(bool raised);
    int SortingOrder() const;

    // ---- scene hooks
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

  private:
    eng::Routine AttackCor();
    eng::Routine RefreshGradeTextCor();
    void ShowFieldForm();
    // Sizes and places the marks for the form shown: the fighting picture is drawn smaller.
    void PlaceMarks(bool field);
    void RefreshGradeMark();
    void RefreshGradeText();
    eng::Vec3 GradeLabelWorldPos() const;

    struct CachedText {
        BigInt amount;
        DamageTexts texts;
        bool valid = false;
    };
    CachedText cached_[2];
    int nextCache_ = 0;
};

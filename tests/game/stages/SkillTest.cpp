// Element skills and status effects on the game and real clocks, and the boss skills.
#include <functional>
#include <vector>

#include "engine/Visuals.h"
#include "game/boosts/SettingPanel.h"
#include "game/combat/Fight.h"
#include "game/combat/SkillCats.h"
#include "game/ui/FadeText.h"
#include "game/ui/ObjectPoolManager.h"
#include "game/stages/StageFixture.h"
#include "game/ui/PanelStack.h"

namespace {

// The skill cats wait on make slots, so only a test's own calls use their skills; the boss tests keep
// their bosses out of reach of the field cats.
class SkillTest : public StageTest {
  protected:
    // Kind ids of the default card table.
    static constexpr int kFireNormal = 0, kFireEpic = 2, kPoisonNormal = 4, kIceEpic = 10, kIceLegend = 11,
                         kWindEpic = 14, kElectricRare = 17, kDarkNormal = 20;
};

// Floating "+amount" texts of a heal now shown.
int HealTexts() {
    int n = 0;
    for (eng::Object* o : ObjectPoolManager::Instance->canvas250->GetChildren())
        if (auto* f = dynamic_cast<FadeText*>(o); f && f->activeSelf() && f->text->GetText().starts_with("+"))
            ++n;
    return n;
}

// The next draw of the scene's random source, without using it up.
int NextRoll(eng::Scene& scene) {
    eng::Random peek = scene.random();
    return peek.Range(0, 1000);
}

}  // namespace

TEST_F(SkillTest, IceStunThenSlowOnTheirClocks) {
    struct Case {
        int kind;
        float slowSeconds;
    };
    for (const Case c : {Case{kIceEpic, 1.0f}, Case{kIceLegend, 2.0f}}) {
        Hold();
        Cat* cat = Place(c.kind, 1, 3);
        const float stun = cat->skillValue;
        const float slowSpeed = 3.0f - cat->skillValue2 * 3.0f;
        Enemy* e = Spawn(0, {0, 0}, 100000);
        cat->Skill(e);
        EXPECT_FALSE(e->moveflag);
        h.RunSeconds(stun - 0.05);
        EXPECT_FALSE(e->moveflag) << "kind " << c.kind;
        EXPECT_FLOAT_EQ(e->moveSpeed, 3.0f);
        h.RunSeconds(0.1);
        EXPECT_TRUE(e->moveflag);
        EXPECT_NEAR(e->moveSpeed, slowSpeed, 1e-4) << "the slow starts as the stun ends";
        h.RunSeconds(c.slowSeconds - 0.1);
        EXPECT_NEAR(e->moveSpeed, slowSpeed, 1e-4);
        h.RunSeconds(0.15);
        EXPECT_FLOAT_EQ(e->moveSpeed, 3.0f) << "kind " << c.kind << ": the slow ends at the base speed";
        cat->GetScene().pools().Despawn(cat);
    }
}

TEST_F(SkillTest, IceSlowWaitsRealTimeWhileTheStunCountsGameTime) {
    Cat* cat = Place(kIceEpic, 1, 3);  // stun 0.8
    Enemy* e = Spawn(0, {0, 0}, 100000);
    h.scene().clock().timeScale = 2;
    h.RunFrames(1);
    cat->Skill(e);
    h.RunRealSeconds(0.45);
    EXPECT_TRUE(e->moveflag) << "0.8 game seconds pass in 0.4 real seconds";
    EXPECT_FLOAT_EQ(e->moveSpeed, 3.0f) << "the slow waits 0.8 real seconds";
    h.RunRealSeconds(0.4);
    EXPECT_LT(e->moveSpeed, 3.0f);
    h.scene().clock().timeScale = 1;
}

TEST_F(SkillTest, StunImmunityLastsUntilTwoAndAHalfSecondsAfterTheStart) {
    Enemy* e = Spawn(0, {0, 0}, 1000);
    e->Stunn(0.5f);
    h.RunSeconds(1.0);
    e->Stunn(0.5f);
    EXPECT_TRUE(e->moveflag) << "immune 1 s after the first stun";
    h.RunSeconds(1.45);
    e->Stunn(0.5f);
    EXPECT_TRUE(e->moveflag) << "still immune at 2.45 s";
    h.RunSeconds(0.1);
    e->Stunn(0.5f);
    EXPECT_FALSE(e->moveflag) << "stunned again after 2.5 s";
}

TEST_F(SkillTest, RepoisoningRestartsTheTicks) {
    Enemy* e = Spawn(0, {0, 0}, 1000);
    // A poison cat attacking every 1.4 s: each new poisoning replaces the last before its second tick.
    e->Poison(30);
    h.RunSeconds(1.4);
    e->Poison(30);
    h.RunSeconds(1.4);
    e->Poison(30);
    h.RunSeconds(1.1);
    EXPECT_EQ(e->curHp, BigInt(970)) << "one tick of 10 from each poisoning";
    h.RunSeconds(3.0);
    EXPECT_EQ(e->curHp, BigInt(950)) << "the last poisoning runs its three ticks";
}

TEST_F(SkillTest, PoisonTickOfTwoDealsZero) {
    Enemy* e = Spawn(0, {0, 0}, 1000);
    e->Poison(2);
    h.RunSeconds(3.1);
    EXPECT_EQ(e->curHp, BigInt(1000));
    EXPECT_EQ(e->showStr, "0");
}

TEST_F(SkillTest, FireSplashSparesTheTargetAndEpicStunsIt) {
    Cat* normal = Place(kFireNormal, 1, 3);  // splash radius 1.5
    Enemy* target = Spawn(0, {0, 0}, 1000);
    Enemy* near = Spawn(1, {1.0f, 0}, 1000);
    Enemy* far = Spawn(2, {2.2f, 0}, 1000);
    normal->Skill(target);
    EXPECT_EQ(target->curHp, BigInt(1000));
    EXPECT_EQ(near->curHp, BigInt(1000) - normal->damage);
    EXPECT_EQ(far->curHp, BigInt(1000));
    EXPECT_TRUE(target->moveflag);

    Cat* epic = Place(kFireEpic, 1, 4);  // radius 2.3, stun 0.3
    h.RunSeconds(2.6);                   // no stun is running
    epic->Skill(target);
    EXPECT_FALSE(target->moveflag) << "the epic splash stuns the target too";
    EXPECT_FALSE(far->moveflag);
    EXPECT_EQ(target->curHp, BigInt(1000));
}

TEST_F(SkillTest, ElectricChainRunsBackThroughCloseEnemies) {
    Cat* cat = Place(kElectricRare, 1, 3);  // chain 3
    Enemy* target = Spawn(0, {0, 0}, 1000);
    Enemy* e1 = Spawn(1, {-2, 0}, 1000);
    Enemy* e2 = Spawn(2, {-4, 0}, 1000);
    Enemy* e3 = Spawn(3, {-8, 0}, 1000);
    target->moveDistance = 10;
    e1->moveDistance = 8;
    e2->moveDistance = 6;
    e3->moveDistance = 2;
    h.RunFrames(1);  // the game manager orders the living enemies
    ASSERT_EQ(gm().fight().sortEnemies.front(), target);
    cat->Skill(target);
    EXPECT_EQ(target->curHp, BigInt(1000)) << "the chain never includes the target";
    EXPECT_EQ(e1->curHp, BigInt(1000) - cat->damage);
    EXPECT_EQ(e2->curHp, BigInt(1000) - cat->damage);
    EXPECT_EQ(e3->curHp, BigInt(1000)) << "4 units is too far";
    EXPECT_TRUE(ElectricChain(gm().fight().sortEnemies, nullptr, 3).empty());
}

TEST_F(SkillTest, DarkKillsABossOnlyBelowHalf) {
    Cat* cat = Place(kDarkNormal, 1, 3);
    cat->skillValue = 999;  // every draw kills
    Enemy* normal = Spawn(0, {0, 0}, 1000);
    cat->Skill(normal);
    EXPECT_FALSE(normal->activeSelf());

    Enemy* boss = Spawn(20, {2, 0}, 1000);
    boss->curHp = 500;
    cat->Skill(boss);
    EXPECT_TRUE(boss->activeSelf()) << "exactly half is not below half";
    boss->curHp = 499;
    cat->Skill(boss);
    EXPECT_FALSE(boss->activeSelf());

    cat->skillValue = -1;  // no draw kills
    Enemy* lucky = Spawn(1, {0, 0}, 1000);
    for (int i = 0; i < 50; ++i) cat->Skill(lucky);
    EXPECT_TRUE(lucky->activeSelf());
}

TEST_F(SkillTest, WindSecondHitAfterAFifthOfARealSecond) {
    Cat* cat = Place(kWindEpic, 1, 3);
    Enemy* e = Spawn(0, {0, 0}, 1000);
    cat->skillValue2 = 1000;  // every draw passes
    cat->Skill(e);
    EXPECT_EQ(e->curHp, BigInt(1000));
    h.RunRealSeconds(0.25);
    EXPECT_EQ(e->curHp, BigInt(1000) - cat->damage);
    cat->skillValue2 = 0;
    cat->Skill(e);
    h.RunRealSeconds(0.25);
    EXPECT_EQ(e->curHp, BigInt(1000) - cat->damage);
}

TEST_F(SkillTest, ChanceRollsFireExactlyUpToTheirValue) {
    // Dark kills for rolls 0..value (value + 1 in a thousand); the wind's extra hit comes for rolls
    // below skillValue2 (skillValue2 in a thousand).
    struct Case {
        int offset;  // value minus the coming roll
        bool darkKills, windHits;
    };
    for (const Case c : {Case{-1, false, false}, Case{0, true, false}, Case{1, true, true}}) {
        Hold();
        Enemy* e = Spawn(0, {0, 0}, 1000);
        e->Dark(NextRoll(h.scene()) + c.offset);
        EXPECT_EQ(!e->activeSelf(), c.darkKills) << "dark, value = roll + " << c.offset;

        Cat* cat = Place(kWindEpic, 1, 3);
        Enemy* target = Spawn(1, {0, 0}, 1000);
        cat->skillValue2 = static_cast<float>(NextRoll(h.scene()) + c.offset);
        cat->Skill(target);
        h.RunRealSeconds(0.25);
        EXPECT_EQ(target->curHp < BigInt(1000), c.windHits) << "wind, skillValue2 = roll + " << c.offset;
        cat->GetScene().pools().Despawn(cat);
    }
}

// ---- boss skills

TEST_F(SkillTest, FireBossHealsOnItsPeriodOnlyBelowNinetyPercent) {
    Enemy* boss = Spawn(20, {0, 0}, 1000, 1);
    boss->curHp = 850;
    h.RunSeconds(7.9);
    EXPECT_EQ(boss->curHp, BigInt(850)) << "the first heal comes one period after the boss enters";
    h.RunSeconds(0.15);
    EXPECT_FLOAT_EQ(boss->moveSpeed, 0.0f);
    EXPECT_EQ(HealTexts(), 0);
    h.RunRealSeconds(0.5);
    EXPECT_EQ(boss->curHp, BigInt(950));
    EXPECT_EQ(HealTexts(), 1) << "the heal shows its amount";
    ASSERT_TRUE(boss->healGlow);
    EXPECT_TRUE(boss->healGlow->activeSelf()) << "and glows";
    h.RunRealSeconds(0.5);
    EXPECT_FLOAT_EQ(boss->moveSpeed, 3.0f);
    h.RunSeconds(0.5);
    EXPECT_FALSE(boss->healGlow->activeSelf()) << "the glow is gone once it has faded";

    h.RunRealSeconds(1.0);  // the heal text has faded away
    boss->FireBossSkill();  // at 95 %: the heal would reach the full hit points
    EXPECT_FLOAT_EQ(boss->moveSpeed, 3.0f);
    h.RunRealSeconds(0.6);
    EXPECT_EQ(boss->curHp, BigInt(950));
    EXPECT_EQ(HealTexts(), 0);
}

TEST_F(SkillTest, FireBossLeavingPlayMidGlowComesBackWithoutIt) {
    Enemy* boss = Spawn(20, {0, 0}, 1000, 1);
    boss->curHp = 500;
    boss->FireBossSkill();
    h.RunRealSeconds(0.6);  // healed, glowing
    ASSERT_EQ(boss->curHp, BigInt(600));
    ASSERT_TRUE(boss->healGlow && boss->healGlow->activeSelf());
    boss->SetActive(false);  // the stage ended under it
    boss->SetActive(true);   // the next boss from the pool
    EXPECT_FALSE(boss->healGlow->activeSelf());
}

TEST_F(SkillTest, PoisonBossMinionsTakeAShareOfItsHitPointsNow) {
    Enemy* boss = Spawn(20, {0, 0}, 1000, 2);
    boss->PoisonBossSkill();
    EXPECT_FLOAT_EQ(boss->moveSpeed, 0.0f);
    h.RunRealSeconds(0.55);
    ASSERT_EQ(gm().fight().aliveEnemies.size(), 2u);
    Enemy* first = gm().fight().aliveEnemies.back();
    EXPECT_EQ(first->id, 0);
    EXPECT_EQ(first->maxHp, BigInt(150));
    EXPECT_EQ(first->GetPosition().xy(), boss->GetPosition().xy());
    boss->curHp = 500;
    h.RunRealSeconds(0.5);
    ASSERT_EQ(gm().fight().aliveEnemies.size(), 3u);
    EXPECT_EQ(gm().fight().aliveEnemies.back()->maxHp, BigInt(75));
    h.RunRealSeconds(0.5);
    EXPECT_FLOAT_EQ(boss->moveSpeed, 3.0f);

    for (int i = 0; i < 20; ++i)
        if (!gm().fight().enemies[i]->activeSelf()) Spawn(i, {5, 0}, 10);
    const size_t inPlay = gm().fight().aliveEnemies.size();
    gm().fight().PoisonBossSkill(boss);
    EXPECT_EQ(gm().fight().aliveEnemies.size(), inPlay) << "no minion when every enemy object is in play";
}

TEST_F(SkillTest, IceBossFreezesAFieldCatUntilItDies) {
    Cat* cat = Place(0, 2, 15);
    Enemy* boss = Spawn(20, {9, -4}, 1000, 3);
    boss->IceBossSkill();
    EXPECT_FLOAT_EQ(boss->moveSpeed, 0.0f);
    h.RunRealSeconds(0.55);
    EXPECT_TRUE(cat->isLock);
    ASSERT_NE(cat->silenceObj, nullptr);
    EXPECT_TRUE(cat->silenceObj->activeSelf());
    h.RunRealSeconds(1.0);
    EXPECT_FLOAT_EQ(boss->moveSpeed, 3.0f);
    h.RunSeconds(20);
    EXPECT_TRUE(cat->isLock) << "never freed by time";
    boss->Die();
    EXPECT_FALSE(cat->isLock);
    EXPECT_EQ(cat->silenceObj, nullptr);
}

TEST_F(SkillTest, IceBossWithoutACandidateWalksOn) {
    Enemy* boss = Spawn(20, {9, -4}, 1000, 3);
    boss->moveSpeed = 1;
    boss->IceBossSkill();
    EXPECT_FLOAT_EQ(boss->moveSpeed, 1.0f) << "no cat to freeze: no stop";
    h.RunRealSeconds(1.55);
    EXPECT_FLOAT_EQ(boss->moveSpeed, 3.0f);
}

TEST_F(SkillTest, DarkBossRemovesAGradeOneCatAndElectricBossDashes) {
    Place(0, 1, 15);
    Enemy* boss = Spawn(20, {9, -4}, 1000, 6);
    boss->DarkBossSkill();
    EXPECT_FLOAT_EQ(boss->moveSpeed, 0.0f);
    h.RunRealSeconds(0.55);
    EXPECT_EQ(Slot(15)->cat, nullptr);
    h.RunRealSeconds(1.0);
    EXPECT_FLOAT_EQ(boss->moveSpeed, 3.0f);

    boss->LightBossSkill();
    EXPECT_FLOAT_EQ(boss->moveSpeed, 30.0f);
    h.RunRealSeconds(0.25);
    EXPECT_FLOAT_EQ(boss->moveSpeed, 3.0f);
}

TEST_F(SkillTest, DarkKillByABulletPaysOnce) {
    Cat* cat = Place(kDarkNormal, 1, 3);
    cat->skillValue = 999;
    Enemy* e = Spawn(0, {0, 0}, 1000);
    const int cash = info().cash;
    e->TakeDamage(cat, cat->damage);  // the bullet's hit: the skill first, then the damage
    EXPECT_FALSE(e->activeSelf());
    h.RunSeconds(1.0);
    EXPECT_EQ(info().cash, cash + info().dropCash);
}

TEST_F(SkillTest, SlowOnAStandingBossEndsAtItsBaseSpeed) {
    Enemy* boss = Spawn(20, {9, -4}, 1000, 4);  // the wind boss walks at 4
    boss->moveSpeed = 0;                        // standing for a skill
    boss->Slow(1, 0.4f);
    EXPECT_FLOAT_EQ(boss->moveSpeed, 0.0f);
    h.RunSeconds(1.05);
    EXPECT_FLOAT_EQ(boss->moveSpeed, 4.0f);
}

namespace {

// A panel holds the fight paused: the boss's period stops counting and a knock-down in its wind-up
// waits until the panel closes.
TEST_F(SkillTest, BossSkillsWaitWhileAPanelIsOpen) {
    Cat* cat = Place(0, 2, 15);
    Enemy* boss = Spawn(20, {9, -4}, 1000, 6);  // dark: every 10 s, a field cat loses a grade
    h.RunSeconds(6);
    gm().SettingBtnClick();
    h.RunSeconds(20);
    EXPECT_EQ(cat->grade, 2) << "no skill while the panel is open";
    gm().panelStack().settingPanel->Close();  // the close takes 0.4 s, still paused
    h.RunSeconds(4.2);
    EXPECT_EQ(cat->grade, 2) << "the period goes on from where it stopped";
    h.RunSeconds(0.4);  // the skill: its wind-up of half a second starts
    gm().SettingBtnClick();
    h.RunRealSeconds(2);
    EXPECT_EQ(cat->grade, 2) << "the wind-up ended behind the panel";
    gm().panelStack().settingPanel->Close();
    h.RunRealSeconds(0.8);
    EXPECT_EQ(cat->grade, 1);
    EXPECT_TRUE(boss->activeSelf());
}

// Every skill's wind-up that ends behind a panel lands only once the panel is closed: the fire heal,
// the poison minions and the ice freeze, like the dark knock-down above.
TEST_F(SkillTest, ASkillsWindUpEndingBehindAPanelLandsWhenItCloses) {
    struct Case {
        const char* what;
        int type;
        std::function<bool(Enemy* boss, Cat* cat)> landed;
    };
    const std::vector<Case> cases = {
        {"fire heal", 1, [](Enemy* boss, Cat*) { return boss->curHp > BigInt(500); }},
        {"poison minions", 2, [this](Enemy*, Cat*) { return gm().fight().aliveEnemies.size() > 1; }},
        {"ice freeze", 3, [](Enemy*, Cat* cat) { return cat->isLock; }},
    };
    int slot = 15;
    for (const auto& c : cases) {
        Cat* cat = Place(0, 2, slot++);
        Enemy* boss = Spawn(20, {9, -4}, 1000, c.type);
        boss->curHp = 500;
        boss->UseBossSkill();
        gm().SettingBtnClick();
        h.RunRealSeconds(2);
        EXPECT_FALSE(c.landed(boss, cat)) << c.what << " landed behind the panel";
        gm().panelStack().settingPanel->Close();
        h.RunRealSeconds(0.8);
        EXPECT_TRUE(c.landed(boss, cat)) << c.what << " never landed";
        boss->Die();
        h.RunSeconds(1);
        for (Enemy* e : gm().fight().enemies)
            if (e && e->activeSelf()) e->SetActive(false);
        gm().fight().aliveEnemies.clear();
    }
}

}  // namespace

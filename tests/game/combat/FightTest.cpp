// Cats and enemies on the real scene: targeting and its hold margin, the attack rhythm, bullets,
// the same-element halving, the whole-percent bar, the order of the living enemies, death and pay,
// grades going up and down, and the end of the road.
#include <algorithm>

#include "engine/Visuals.h"
#include "game/board/BoardFixture.h"
#include "game/board/Board.h"
#include "game/combat/BearAnimator.h"
#include "game/combat/Bullet.h"
#include "game/combat/EnemyImage.h"
#include "game/combat/Fight.h"
#include "game/stages/StageFlow.h"
#include "game/ui/FadeText.h"
#include "game/ui/ObjectPoolManager.h"

namespace {

// Adds three helpers to the board fixture: one places a cat at exact coordinates, one counts
// attack sounds, one looks up a damage label on the canvas. The tests write game state directly,
// then either call a method at once or step the scene, so each one controls how much time its cat
// and enemies get.
class FightTest : public BoardTest {
  protected:
    // A fire cat (kind 0, range 2.5) on the first field slot, moved to an exact spot so distances are exact.
    Cat* FieldCat(eng::Vec2 at = {1, 1}, int kind = 0) {
        // The cat is still registered on slot 15; only its position moves, so slot and record
        // checks keep working after the shift.
        Cat* cat = Place(kind, 1, 15);
        cat->SetPosition({at.x, at.y, 0});
        return cat;
    }
    int Attacks() { return h.CountSound("Attack"); }
    // Returns the first active label with exactly this text, or null when none shows, so callers
    // assert the result before reading its colour. The cast skips other kinds of objects on the
    // same canvas, and the active check skips labels no longer shown.
    FadeText* ShownFadeText(const std::string& text) {
        for (eng::Object* o : ObjectPoolManager::Instance->canvas250->GetChildren())
            if (auto* f = dynamic_cast<FadeText*>(o); f && f->activeSelf() && f->text->GetText() == text)
                return f;
        return nullptr;
    }
};

TEST_F(FightTest, TargetsTheNearestEnemyAndTiesGoToTheFirstListed) {
    Cat* cat = FieldCat();
    // Both enemies are inside the range of 2.5: this one 2 units away, the next 1.5.
    Enemy* far = Spawn(0, {3.0f, 1}, 1000);
    Enemy* near = Spawn(1, {1, 2.5f}, 1000);
    h.RunFrames(1);
    EXPECT_EQ(cat->target, near);
    EXPECT_EQ(cat->GetCloseEnemy(), near);
    (void)far;
    // Both must leave play first, or the nearer one at 1.5 units would win over the tied pair
    // below.
    near->SetActive(false);
    far->SetActive(false);
    // Two enemies exactly 2 units away: the one the query lists first (the older object) wins,
    // whichever entered play first.
    Enemy* later = Spawn(3, {-1, 1}, 1000);
    // Spawned second but with the lower index, so winning by order of entry and winning by list
    // order give different answers here.
    Enemy* older = Spawn(2, {3, 1}, 1000);
    (void)later;
    EXPECT_EQ(cat->GetCloseEnemy(), older);
}

TEST_F(FightTest, AHeldTargetStaysUpToHalfAUnitBeyondTheRange) {
    Cat* cat = FieldCat();
    Enemy* a = Spawn(0, {3, 1}, 1000);
    h.RunFrames(1);
    ASSERT_EQ(cat->target, a);
    Enemy* b = Spawn(1, {1, 2}, 1000);
    a->SetPosition({3.9f, 1, 0});  // 2.9 away: beyond the range of 2.5 but within the margin
    h.RunFrames(1);
    EXPECT_EQ(cat->target, a) << "a held target is not dropped for a nearer one";
    a->SetPosition({4.1f, 1, 0});  // 3.1 away: beyond the margin
    h.RunFrames(1);
    EXPECT_EQ(cat->target, b);
    // The other enemy is still active at 3.1 units, but a new target must lie within the plain
    // range, so the cat ends with none and its aim marker goes off.
    b->SetActive(false);
    h.RunFrames(1);
    EXPECT_EQ(cat->target, nullptr);
    EXPECT_FALSE(cat->aimObj->activeSelf());
}

TEST_F(FightTest, AnEnemyTenUnitsAwayOrMoreIsNeverChosen) {
    Cat* cat = FieldCat({-6, 0});
    // A range of 12 covers both distances tried here, which leaves the ten-unit limit as the only
    // reason to refuse the enemy at 10.5.
    cat->range = 12;
    Enemy* e = Spawn(0, {4.5f, 0}, 1000);  // 10.5 away
    EXPECT_EQ(cat->GetCloseEnemy(), nullptr);
    e->SetPosition({3.8f, 0, 0});  // 9.8 away
    EXPECT_EQ(cat->GetCloseEnemy(), e);
}

TEST_F(FightTest, ACatOnAMakeSlotNeverTargets) {
    Cat* cat = Place(0, 1, 0);
    // One unit away is well within range, so the slot kind alone keeps the cat idle. The two
    // seconds that follow exceed its interval of about 1.67 s, time enough for a shot if it could
    // fire.
    Spawn(0, (cat->GetPosition() + eng::Vec3(1, 0, 0)).xy(), 1000);
    h.RunSeconds(2);
    EXPECT_EQ(cat->target, nullptr);
    EXPECT_EQ(Attacks(), 0);
}

TEST_F(FightTest, TheFirstShotComesOneIntervalAfterPlacement) {
    h.ClearSounds();
    Cat* cat = FieldCat();
    // Health of 10^30 keeps the enemy alive through every shot, so the rhythm is not cut short by
    // a kill.
    Spawn(0, {2.5f, 1}, BigInt(1) * BigInt::Pow(10, 30));
    float interval = cat->AttackInterval();  // 1 / 0.6 for the normal fire cat
    EXPECT_FLOAT_EQ(interval, 1.0f / 0.6f);
    // The interval is about 1.667 s. The checks fall at about 1.617 s with no shot, 1.717 s with
    // one, and 3.383 s with two, the second being due at 3.333 s.
    h.RunSeconds(interval - 0.05);
    EXPECT_EQ(Attacks(), 0);
    h.RunSeconds(0.1);
    EXPECT_EQ(Attacks(), 1);
    h.RunSeconds(interval);
    EXPECT_EQ(Attacks(), 2);
}

TEST_F(FightTest, IntervalCountsWindBonusAndSpeedBoost) {
    Cat* wind = Place(12, 1, 15);
    EXPECT_FLOAT_EQ(wind->skillValue, 0.095f);
    EXPECT_FLOAT_EQ(wind->AttackInterval(), 1.0f / (0.95f + 0.095f));
    gm().fight().speedBoost = true;
    // The boost doubles the sum of base speed and wind bonus, not the base alone: 1.045 becomes
    // 2.09 attacks a second, or about 0.478 s between them.
    EXPECT_FLOAT_EQ(wind->AttackInterval(), 1.0f / ((0.95f + 0.095f) * 2));
    gm().fight().speedBoost = false;
    Cat* fire = Place(0, 1, 0);
    EXPECT_FLOAT_EQ(fire->AttackInterval(), 1.0f / 0.6f);
}

TEST_F(FightTest, NoShotWhileEveryBulletIsInFlight) {
    Cat* cat = FieldCat();
    Enemy* e = Spawn(0, {3, 1}, 1000);
    cat->target = e;
    // An active bullet counts as in flight. Setting all of them active by hand uses up the cat's
    // supply, and as no frame runs afterwards, none can land and free itself.
    for (Bullet* b : cat->bullets) {
        b->enemy = e;
        b->SetActive(true);
    }
    h.ClearSounds();
    cat->Attack();
    EXPECT_EQ(Attacks(), 0);
    // Freeing the second bullet instead of the first shows that Attack searches for an idle one
    // and gives that one the target.
    cat->bullets[1]->SetActive(false);
    cat->Attack();
    EXPECT_EQ(Attacks(), 1);
    EXPECT_EQ(cat->bullets[1]->enemy, e);
}

TEST_F(FightTest, ABulletWhoseTargetDiesIsLost) {
    Cat* cat = FieldCat();
    Enemy* e = Spawn(0, {3.4f, 1}, 1000);
    cat->target = e;
    cat->Attack();
    Bullet* b = cat->bullets[0];
    ASSERT_TRUE(b->activeSelf());
    // One frame lets the bullet set off; the enemy must vanish before it lands, since the test
    // expects its health untouched.
    h.RunFrames(1);
    e->SetActive(false);
    h.RunFrames(1);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(e->curHp, BigInt(1000));
}

TEST_F(FightTest, ABulletDealsTheCatsDamageWithItsElementsSound) {
    Cat* cat = FieldCat();
    // Set after placement to replace the card's own damage, so the expected health is simply 1000
    // - 7 = 993.
    cat->damage = 7;
    Enemy* e = Spawn(0, {3, 1}, 1000);
    cat->target = e;
    h.ClearSounds();
    cat->Attack();
    // Long enough for the bullet to cover two units, yet shorter than the cat's interval of about
    // 1.67 s, so its own routine adds no second hit.
    h.RunSeconds(0.3);
    EXPECT_EQ(e->curHp, BigInt(993));
    EXPECT_EQ(h.CountSound("Fire"), 1);
    // The sound name depends on the element passed in; element 0 belongs to no cat and yields an
    // empty name.
    EXPECT_EQ(Bullet::HitSound(6, 3), "Dark2");
    EXPECT_EQ(Bullet::HitSound(0, 0), "");
}

TEST_F(FightTest, SameElementHalvesTheDamageAndShowsItNeutral) {
    Cat* cat = FieldCat();  // fire
    gm().fight().enemyType = 1;
    // At (6, 6) the enemy is about 7 units from the cat, out of its reach, so only the direct
    // TakeDamage calls hurt it.
    Enemy* fire = Spawn(0, {6, 6}, 1000);
    // Halving drops the fraction: 101 / 2 gives 50, leaving 950. The label shows the halved number
    // in the neutral colour, entry 0, while the full hit below uses entry 1, fire's own.
    fire->TakeDamage(cat, BigInt(101));
    EXPECT_EQ(fire->curHp, BigInt(950));
    EXPECT_EQ(fire->dmgStr, "50");
    FadeText* t = ShownFadeText("50");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text->color, gm().typeColors[0]);

    gm().fight().enemyType = 3;
    Enemy* ice = Spawn(1, {-6, 6}, 1000);
    ice->TakeDamage(cat, BigInt(101));
    EXPECT_EQ(ice->curHp, BigInt(899));
    FadeText* t2 = ShownFadeText("101");
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->text->color, gm().typeColors[1]);

    // A hit of 10^6 is far more than the 899 health left, so the enemy leaves play, while its text
    // still gives the whole hit in short form.
    ice->TakeDamage(1, BigInt(1) * BigInt::Pow(10, 6), 0.8f);  // skill damage in the damage form
    EXPECT_EQ(ice->showStr, "1.00B");
    EXPECT_FALSE(ice->activeSelf());
}

TEST_F(FightTest, TheBarMovesInWholePercent) {
    Cat* cat = FieldCat();
    // Cat elements start at 1, so 0 matches none and each hit below arrives unhalved.
    gm().fight().enemyType = 0;
    Enemy* e = Spawn(0, {6, 6}, 1000);
    e->TakeDamage(cat, BigInt(5));
    // The percent is rounded down: 995 of 1000 is 99.5 percent and shows as 0.99. Likewise 1 of
    // 1000 shows an empty bar while the enemy still lives, so the bar cannot be used to tell
    // whether it is dead.
    EXPECT_FLOAT_EQ(e->enemyImage->fillImage->fillAmount, 0.99f);
    e->TakeDamage(cat, BigInt(994));
    EXPECT_TRUE(e->activeSelf());
    EXPECT_EQ(e->curHp, BigInt(1));
    EXPECT_FLOAT_EQ(e->enemyImage->fillImage->fillAmount, 0.0f);
    e->TakeDamage(cat, BigInt(1));
    EXPECT_FALSE(e->activeSelf());
    EXPECT_FALSE(e->enemyImage->activeSelf());
}

TEST_F(FightTest, LivingEnemiesAreOrderedByDistanceWalked) {
    std::vector<Enemy*> es;
    for (int i = 0; i < 4; ++i) es.push_back(Spawn(i, {6.0f + i, 6}, 1000));
    es[0]->moveDistance = 5;
    es[1]->moveDistance = 7;
    es[2]->moveDistance = 5;
    es[3]->moveDistance = 9;
    es[3]->SetActive(false);  // removed from play: not ordered
    gm().fight().aliveEnemies = {es[0], es[1], es[2], es[3]};
    gm().fight().CheckEnemies();
    // Farthest walked comes first. The two at distance 5 keep their order from aliveEnemies, and
    // the inactive one is left out although its 9 is the largest.
    EXPECT_EQ(gm().fight().sortEnemies, (std::vector<Enemy*>{es[1], es[0], es[2]}));
}

TEST_F(FightTest, AStunnedEnemyKeepsItsDistanceAndAWalkingOneGainsIt) {
    gm().fight().DevReleaseEnemies(2);
    h.RunSeconds(1.2);
    ASSERT_EQ(gm().fight().aliveEnemies.size(), 2u);
    Enemy* first = gm().fight().aliveEnemies[0];
    Enemy* second = gm().fight().aliveEnemies[1];
    EXPECT_GT(first->moveDistance, second->moveDistance);
    // Clearing this flag holds the enemy still. Its distance is then compared exactly, since not
    // even a tiny step may be added, and one second is enough for the second enemy to pass it.
    first->moveflag = false;
    float held = first->moveDistance;
    h.RunSeconds(1);
    EXPECT_EQ(first->moveDistance, held);
    EXPECT_EQ(gm().fight().sortEnemies.front(), second);
}

TEST_F(FightTest, ANormalKillPaysThroughTheCounterAndTheBossPaysNothing) {
    struct Case {
        int index;
        bool boost;
        int pay;
    };
    Cat* cat = FieldCat();
    // Index 20 is the boss and pays 0. The ordinary enemies pay the drop of 3, doubled to 6 under
    // the cash boost.
    for (Case c : {Case{0, false, 3}, Case{1, true, 6}, Case{20, false, 0}}) {
        info().dropCash = 3;
        info().cash = 100;
        gm().fight().cashBoost = c.boost;
        Enemy* e = Spawn(c.index, {6, 6}, 10);
        e->TakeDamage(cat, BigInt(10));
        EXPECT_FALSE(e->activeSelf());
        // Cash stays at 100 right after the kill because the payment travels with the label; code
        // that reads cash at the moment of death does not see it yet.
        EXPECT_EQ(info().cash, 100) << "credited once the label has risen";
        h.RunSeconds(0.5);
        EXPECT_EQ(info().cash, 100 + c.pay) << "enemy " << c.index;
        EXPECT_TRUE(std::find(gm().fight().aliveEnemies.begin(), gm().fight().aliveEnemies.end(), e) ==
                    gm().fight().aliveEnemies.end());
    }
}

TEST_F(FightTest, ManyKillsAtOnceAreAllCredited) {
    Cat* cat = FieldCat();
    info().dropCash = 2;
    info().cash = 0;
    // Indices 0 to 19 stop short of the boss at 20, so all of them pay: 20 kills of 2 make 40,
    // with every payment pending at the same time.
    for (int i = 0; i < 20; ++i) {
        Enemy* e = Spawn(i, {6, 6}, 1);
        e->TakeDamage(cat, BigInt(1));
    }
    h.RunSeconds(0.6);
    EXPECT_EQ(info().cash, 40);
}

TEST_F(FightTest, AnEnemyAtTheEndOfTheRoadLeavesAndFailsTheStage) {
    gm().fight().DevReleaseEnemies(1);
    h.RunSeconds(0.6);
    ASSERT_EQ(gm().fight().aliveEnemies.size(), 1u);
    Enemy* e = gm().fight().aliveEnemies[0];
    EXPECT_LT((e->GetPosition().xy() - gm().fight().moveList[0]).Length(), 1.0f);  // it entered at the road's start
    // About 12 seconds of walking, so 14 leaves some margin.
    h.RunSeconds(14);  // the road of chapter 0 is about 36 units at 3 units a second
    EXPECT_FALSE(e->activeSelf());
    EXPECT_TRUE(gm().stages().isFail);
    EXPECT_TRUE(gm().fight().aliveEnemies.empty());
}

TEST_F(FightTest, MergeRisesOneGradeBeforeStageSixAndSometimesTwoAfter) {
    Cat* cat = Place(0, 1, 0);
    info().unionPercent = 12;
    struct Case {
        int stage, low, high;
    };
    // At stage 6, 12 percent of 400 merges is 48 expected double steps; the band of 28 to 80
    // leaves room for chance. At stage 5 not one is allowed.
    for (Case c : {Case{5, 0, 0}, Case{6, 28, 80}}) {
        info().stage = c.stage;
        int doubles = 0;
        for (int i = 0; i < 400; ++i) {
            // Grade and damage are reset each round, or gains would pile up. From 20, one step
            // gives 30 and two steps give 45, as each grade multiplies by 1.5.
            cat->SetGrade(1);
            cat->damage = 20;
            cat->UpGrade();
            ASSERT_TRUE(cat->grade == 2 || cat->grade == 3);
            EXPECT_EQ(cat->damage, BigInt(cat->grade == 2 ? 30 : 45));
            EXPECT_EQ(Record(0).catGrade, cat->grade);
            doubles += cat->grade == 3;
        }
        EXPECT_GE(doubles, c.low) << c.stage;
        EXPECT_LE(doubles, c.high) << c.stage;
    }
}

TEST_F(FightTest, DownGradeLowersOrRemovesButSparesTheDraggedCat) {
    Cat* cat = Place(0, 2, 15);
    cat->damage = 30;
    cat->DownGrade();
    EXPECT_EQ(cat->grade, 1);
    EXPECT_EQ(cat->damage, BigInt(cat->standardDamage));
    EXPECT_EQ(Record(15).catGrade, 1);
    // Marks the cat as the one being dragged. At grade 1 a strike would otherwise remove it, so
    // this shows that the drag protects it from removal as well.
    gm().board().selectCat1 = cat;
    cat->DownGrade();
    EXPECT_EQ(cat->grade, 1);
    EXPECT_TRUE(cat->activeSelf());
    gm().board().selectCat1 = nullptr;
    cat->DownGrade();
    EXPECT_FALSE(cat->activeSelf());
    EXPECT_EQ(Slot(15)->cat, nullptr);
    // Removal must clear the saved record along with the slot, leaving the empty form with -1 for
    // the cat's fields.
    EXPECT_EQ(Record(15), SlotData(15, 0, -1, -1));
}

TEST_F(FightTest, ACardsNewValuesReachItsCatsOnBothSlotKindsOnly) {
    Cat* waiting = Place(0, 3, 0);
    Cat* fighting = Place(0, 2, 15);
    Cat* other = Place(4, 3, 1);
    const BigInt otherDamage = other->damage;
    // A copy, so the stored card keeps its old values and the new ones reach the cats only through
    // ChangeStandarDamage.
    CardData card = info().cardDatas[0];
    const int oldBase = card.damage;
    card.damage = oldBase + 10;
    card.attackSpeed += 0.25f;
    gm().board().ChangeStandarDamage(card);
    // Damage is worked out afresh from the new base and each cat's own grade. A base raised from
    // 20 to 30 would give 45 at grade 2 and 67 at grade 3, the half being dropped.
    EXPECT_EQ(waiting->damage, GetGradeDamage(oldBase + 10, 3));
    EXPECT_EQ(fighting->damage, GetGradeDamage(oldBase + 10, 2));
    EXPECT_FLOAT_EQ(fighting->attackSpeed, card.attackSpeed);
    EXPECT_EQ(waiting->standardDamage, oldBase) << "the base stays until the cat is next set up";
    EXPECT_EQ(other->damage, otherDamage);
}

// The grade number over a cat: a merge waits its 0.1 s before the fade on real time, a grade lost to
// the dark boss on game time, so at four times the game speed the second is gone well before the first.
TEST_F(FightTest, AMergeNumberWaitsOnRealTimeAndALostGradesNumberOnGameTime) {
    auto shownNumber = [](const std::string& text) {
        for (eng::Object* o : ObjectPoolManager::Instance->canvas250->GetChildren())
            if (o->name == "UnionText" && o->activeSelf())
                if (auto* l = o->Get<eng::Label>(); l && l->GetText() == text) return true;
        return false;
    };
    struct Case {
        bool merge;
        bool shownAfter170ms;  // of real time
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        // The previous case leaves the clock at four times speed, and the merge must run at normal
        // speed.
        h.scene().clock().timeScale = 1;
        info().stage = 4;  // a merge gains exactly one grade
        Cat* cat = Place(0, 3, 15);
        if (c.merge) {
            Cat* other = Place(0, 3, 1);
            gm().board().StartUnion(other, cat);
            while (cat->grade == 3) h.RunFrames(1);
        }
        // Sped up only once the merge has landed, so the number's wait is what differs. On game
        // time 0.1 s now passes in 0.025 real seconds; on real time it still takes 0.1.
        h.scene().clock().timeScale = 4;
        if (!c.merge) cat->DownGrade();
        const std::string number = std::to_string(cat->grade);
        ASSERT_TRUE(shownNumber(number)) << (c.merge ? "merge" : "lost grade");
        h.RunRealSeconds(0.17);
        EXPECT_EQ(shownNumber(number), c.shownAfter170ms) << (c.merge ? "merge" : "lost grade");
        h.RunRealSeconds(0.2);
        EXPECT_FALSE(shownNumber(number));
        // The slot's record is cleared before the cat goes back to the pool, leaving slot 15 free
        // for the next case.
        gm().board().RemoveSlotData(cat->catSlot);
        h.scene().pools().Despawn(cat);
    }
}

// A cat that fires more often than its 0.3 s attack motion lasts (a fast cat, or the speed boost): when
// the enemy leaves its reach mid-swing, the idle call of the next beat waits for the motion's end, so
// every frame of the motion shows and the cat ends at its resting scale.
TEST_F(FightTest, TheAttackMotionRunsToItsEndWhenTheNextBeatFindsNoEnemy) {
    Cat* cat = FieldCat();
    // The routine is stopped and started again around the change of speed, so the cat beats at the
    // new interval.
    cat->attackRoutine.Stop();
    cat->attackSpeed = 5;  // a beat every 0.2 s
    cat->CheckAttackRoutine();
    BearAnimator* anim = cat->BearAnim;
    ASSERT_GE(anim->AttackSheet.size(), 3u);
    Enemy* e = Spawn(0, {2.5f, 1}, BigInt(1) * BigInt::Pow(10, 30));
    // The limit of 60 frames turns a motion that never starts into a failed assertion instead of
    // an endless loop.
    int guard = 0;
    while (!anim->isAttackState && guard++ < 60) h.RunFrames(1);
    ASSERT_TRUE(anim->isAttackState);
    e->SetActive(false);  // gone before the next beat, 0.2 s later, while the motion still runs
    gm().fight().aliveEnemies.clear();
    std::vector<std::string> shown;
    float smallest = 1;
    // Runs at least one frame, then until the motion ends or 40 frames pass. Only changes of
    // picture are recorded, and the scale is taken relative to the base so that 1 means at rest.
    for (int i = 0; i < 40 && (anim->isAttackState || shown.empty()); ++i) {
        h.RunFrames(1);
        if (shown.empty() || shown.back() != anim->sprite->picture) shown.push_back(anim->sprite->picture);
        smallest = std::min(smallest, anim->localScale.x / BearAnimator::kBaseScale);
    }
    EXPECT_FALSE(anim->isAttackState);
    EXPECT_TRUE(anim->isIdleState);
    // Frame 0 is skipped because it is also the resting picture, which is checked at the end.
    for (size_t f = 1; f < anim->AttackSheet.size(); ++f)
        EXPECT_NE(std::find(shown.begin(), shown.end(), anim->AttackSheet[f]), shown.end()) << "frame " << f;
    EXPECT_LT(smallest, 1.0f);  // the squash played
    EXPECT_FLOAT_EQ(anim->localScale.x, BearAnimator::kBaseScale);
    EXPECT_EQ(anim->sprite->picture, anim->AttackSheet[0]);
}

TEST(BearAnimator, AttackCurveDipsThenRises) {
    // The curve gives 1 at its start, middle and end, so the motion begins and finishes at an
    // unchanged scale.
    EXPECT_FLOAT_EQ(BearAnimator::BlobCurve(0), 1);
    EXPECT_FLOAT_EQ(BearAnimator::BlobCurve(0.5f), 1);
    EXPECT_FLOAT_EQ(BearAnimator::BlobCurve(1), 1);
    EXPECT_LT(BearAnimator::BlobCurve(0.25f), 1);
    EXPECT_GT(BearAnimator::BlobCurve(0.75f), 1);
}

}  // namespace

// The fight at its busiest and the save after a placement: one headless frame with 20 enemies and
// the boss walking with hit points of 240 digits and 12 field cats firing with every bullet in flight,
// and one CatSetSlot with the record save it makes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Scene.h"
#include "game/combat/CatSlot.h"
#include "game/board/Board.h"
#include "game/combat/Bullet.h"
#include "game/combat/Cat.h"
#include "game/combat/Enemy.h"
#include "game/combat/Fight.h"
#include "game/combat/GradeDamage.h"
#include "game/core/GameManager.h"
#include "game/stages/StageFlow.h"
#include "harness/Harness.h"

namespace {

// The stage loop is held so that the load stays exactly as built.
void HoldStages(GameManager& gm) {
    gm.stages().stageRoutine.Stop();
    gm.stages().checkEnemyRoutine.Stop();
    for (Enemy* e : gm.fight().enemies) e->SetActive(false);
    gm.fight().aliveEnemies.clear();
}

// A long back-and-forth road through the field, so nobody reaches the end while the benchmark runs.
std::vector<eng::Vec2> PacingRoad(eng::Vec2 a, eng::Vec2 b) {
    std::vector<eng::Vec2> road;
    for (int i = 0; i < 4000; ++i) road.push_back(i % 2 ? b : a);
    return road;
}

void BuildPeak(purr::Harness& h) {
    GameManager& gm = h.gm();
    h.RunFrames(2);
    HoldStages(gm);
    gm.myInfo.fieldSlotCnt = 12;
    gm.board().SetFieldSlot();
    const int kinds[] = {0, 4, 8, 12};
    for (int i = 0; i < 12; ++i) {
        CatSlot* slot = gm.board().fieldSlots[static_cast<size_t>(i)];
        Cat* cat = gm.board().SpawnCat(kinds[i % 4] + (i / 4) % 2);
        cat->SetGrade(40);
        gm.board().SetStandardDamage(cat);
        cat->damage = GetGradeDamage(cat->standardDamage, 40);
        cat->attackSpeed = 60;  // a shot every frame keeps every bullet in flight
        cat->range = 6;         // reaches enemies across the field: long flights
        gm.board().CatSetSlot(cat, slot, false);
    }
    BigInt hp = BigInt::FromString(std::string(240, '9')).value();
    for (int i = 0; i < 21; ++i) {
        Enemy* e = gm.fight().enemies[static_cast<size_t>(i)];
        e->maxHp = hp;
        gm.fight().aliveEnemies.push_back(e);
        e->SetActive(true);
        // Spread along a pacing road through the middle of the field, within the cats' reach.
        e->moveList = PacingRoad({-6.0f + 0.55f * static_cast<float>(i), 0.0f}, {6.0f, 0.6f});
        e->SetPosition({e->moveList[0].x, e->moveList[0].y, 0});
        e->curPos = 1;
    }
    h.RunSeconds(1);  // bullets in the air, pools warm
}

// Every bullet of every field cat stays in the air: a cat fires again as soon as one of its bullets
// lands. `logicOnly` runs the scene's frame without the draw list a backend builds to render it.
void PeakFrame(benchmark::State& state, bool logicOnly) {
    purr::Harness h({.keepRecords = false});
    BuildPeak(h);
    GameManager& gm = h.gm();
    eng::Scene& scene = h.scene();
    double inFlight = 0, samples = 0;
    int64_t n = 0;
    for (auto _ : state) {
        if (logicOnly)
            scene.Step(1.0 / 60.0);
        else
            h.RunFrames(1);
        if (++n % 64 == 0) {  // sampled now and then, so the count costs the frame nothing
            state.PauseTiming();
            for (Cat* c : gm.board().makeCats)
                for (Bullet* b : c->bullets) inFlight += b->activeSelf();
            samples += 1;
            state.ResumeTiming();
        }
    }
    state.counters["bullets_in_flight"] = samples > 0 ? inFlight / samples : 0;
    state.counters["enemies"] = static_cast<double>(gm.fight().sortEnemies.size());
    state.SetItemsProcessed(state.iterations());
}
void BM_PeakFightFrame(benchmark::State& state) {
    PeakFrame(state, false);
}
void BM_PeakFightFrameLogic(benchmark::State& state) {
    PeakFrame(state, true);
}
BENCHMARK(BM_PeakFightFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PeakFightFrameLogic)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same board at its cards' own rhythm (grade 40 cats, the speed boost on): a busy moment of play.
void BM_BusyFightFrame(benchmark::State& state) {
    purr::Harness h({.keepRecords = false});
    BuildPeak(h);
    GameManager& gm = h.gm();
    gm.fight().speedBoost = true;
    for (Cat* c : gm.board().makeCats) {
        gm.board().SetStandardDamage(c);
        c->range = gm.myInfo.cardDatas[static_cast<size_t>(c->id)].range;
        c->attackRoutine.Stop();
        c->attackRoutine = {};
        c->CheckAttackRoutine();
    }
    h.RunSeconds(2);
    for (auto _ : state) h.RunFrames(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusyFightFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One placement of a cat with its save. Arg 0: what the frame pays (the record is handed to the
// background writer). Arg 1: until that save is on disk (serialise, encode, write, flush, rename).
void BM_PlacementSave(benchmark::State& state) {
    const bool untilOnDisk = state.range(0) != 0;
    purr::Harness h({.keepRecords = false});
    GameManager& gm = h.gm();
    h.RunFrames(2);
    HoldStages(gm);
    gm.myInfo.stage = 40;
    for (int i = 0; i < 9; ++i) {
        Cat* cat = gm.board().SpawnCat(i % 4 * 4);
        cat->SetGrade(30 + i);
        gm.board().SetStandardDamage(cat);
        cat->damage = GetGradeDamage(cat->standardDamage, cat->grade);
        gm.board().CatSetSlot(cat, gm.board().makeSlots[static_cast<size_t>(i)], false);
    }
    gm.enemyHp = BigInt::FromString(std::string(240, '7')).value();
    gm.myInfo.enemyHpstr = gm.enemyHp.ToString();
    gm.myInfo.bossHpstr = std::string(241, '8');
    Cat* mover = gm.board().makeSlots[0]->cat;
    CatSlot* slots[2] = {gm.board().fieldSlots[0], gm.board().makeSlots[0]};
    int n = 0;
    for (auto _ : state) {
        gm.board().CatSetSlot(mover, slots[n++ % 2], false);
        if (untilOnDisk) gm.WaitForSave();
    }
    gm.WaitForSave();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlacementSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first summon of a kind, which fills its pool with 20 cats, against a later one from the filled
// pool. Each round takes the first of a kind not yet used in this scene; a new scene every 24 rounds.
void BM_FirstCatOfAKind(benchmark::State& state) {
    std::unique_ptr<purr::Harness> h;
    int kind = 24;
    for (auto _ : state) {
        if (kind == 24) {
            state.PauseTiming();
            h.reset();
            h = std::make_unique<purr::Harness>(purr::HarnessOptions{.keepRecords = false});
            h->RunFrames(2);
            HoldStages(h->gm());
            kind = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(h->gm().board().SpawnCat(kind++));
    }
}
BENCHMARK(BM_FirstCatOfAKind)->Unit(benchmark::kMicrosecond);

void BM_CatFromAFilledPool(benchmark::State& state) {
    purr::Harness h({.keepRecords = false});
    h.RunFrames(2);
    HoldStages(h.gm());
    Cat* cat = h.gm().board().SpawnCat(0);
    for (auto _ : state) {
        h.scene().pools().Despawn(cat);
        cat = h.gm().board().SpawnCat(0);
        benchmark::DoNotOptimize(cat);
    }
}
BENCHMARK(BM_CatFromAFilledPool)->Unit(benchmark::kMicrosecond);

}  // namespace

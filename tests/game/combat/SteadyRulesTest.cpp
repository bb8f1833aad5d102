// The fight does not depend on the frame rate: the rules run in fixed steps, so the same seeded
// fight drawn at 30, 60 or 144 frames a second, fast-forwarded or at a higher time scale, ends with
// the same kills, the same stage and the same cash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/combat/CatSlot.h"
#include "game/board/Board.h"
#include "game/boosts/Boosts.h"
#include "game/combat/Cat.h"
#include "game/combat/Enemy.h"
#include "game/combat/Fight.h"
#include "game/combat/GradeDamage.h"
#include "game/core/GameClock.h"
#include "harness/Harness.h"

namespace {

struct Outcome {
    int kills = 0;
    int stage = 0;
    int cash = 0;
    int clears = 0;
    int failures = 0;
    uint64_t steps = 0;
    bool operator==(const Outcome&) const = default;
};

std::string Show(const Outcome& o) {
    return "kills " + std::to_string(o.kills) + ", stage " + std::to_string(o.stage) + ", cash " +
           std::to_string(o.cash) + ", clears " + std::to_string(o.clears) + ", failures " +
           std::to_string(o.failures) + ", steps " + std::to_string(o.steps);
}

struct Run {
    double frameSeconds;       // the platform's frame
    float fastForward = 1;     // frames standing for more time, real time included
    float timeScale = 1;       // the game's own time scale (through the developer factor)
};

// A first run past its lessons with one field cat of each element in `kinds` at grade 2, fought for
// `gameSeconds` of game time from stage 8 on.
Outcome Fight(const Run& run, const std::vector<int>& kinds, double gameSeconds) {
    purr::Harness h;
    h.RunFrames(2);
    h.FinishLessons();
    GameManager& gm = h.gm();
    gm.myInfo.stage = 8;  // the first wave is the lesson's; the next one is stage 8's
    gm.myInfo.fieldSlotCnt = static_cast<int>(kinds.size());
    gm.board().SetFieldSlot();
    for (size_t i = 0; i < kinds.size(); ++i) {
        Cat* cat = gm.board().SpawnCat(kinds[i]);
        cat->SetGrade(2);
        gm.board().SetStandardDamage(cat);
        cat->damage = GetGradeDamage(cat->standardDamage, 2);
        gm.board().CatSetSlot(cat, gm.board().fieldSlots[i], false);
    }
    gm.clock().devSpeed = run.timeScale;
    gm.boosts().SetGameSpeed();
    auto& clock = h.app().ctx().clock;
    clock.fastForward = run.fastForward;
    h.platform().SetFrameDelta(run.frameSeconds);

    Outcome out;
    std::vector<bool> wasActive(gm.fight().enemies.size());
    for (size_t i = 0; i < gm.fight().enemies.size(); ++i) wasActive[i] = gm.fight().enemies[i]->activeSelf();
    const double until = clock.time + gameSeconds - 1e-9;
    const uint64_t firstStep = clock.frameCount;
    // Looked at after every step, as a kill is one enemy leaving play with no hit points left.
    h.app().SetStepObserver([&] {
        for (size_t i = 0; i < gm.fight().enemies.size(); ++i) {
            Enemy* e = gm.fight().enemies[i];
            const bool active = e->activeSelf();
            if (wasActive[i] && !active && e->curHp.Sign() <= 0) ++out.kills;
            wasActive[i] = active;
        }
        return clock.time < until;
    });
    while (clock.time < until) h.RunFrames(1);
    h.app().SetStepObserver({});
    out.stage = gm.myInfo.stage;
    out.cash = gm.myInfo.cash;
    out.clears = h.CountSound("StageClear");
    out.failures = h.CountSound("StageFail");
    out.steps = clock.frameCount - firstStep;
    return out;
}

// Every element, the wind's extra hit and the ice's slow included (their delays count real time,
// which a fast-forward runs as fast as game time).
TEST(SteadyRules, TheSameFightAtEveryFrameRateAndFastForwardEndsTheSame) {
    const std::vector<int> kinds{0, 4, 8, 12, 16, 20};
    const Outcome reference = Fight({1.0 / 60.0}, kinds, 150);
    EXPECT_GT(reference.kills, 10) << Show(reference);
    EXPECT_GE(reference.clears, 2) << Show(reference);
    EXPECT_EQ(reference.steps, 9000u);  // 150 s of 1/60 s steps
    for (double frame : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0})
        for (float forward : {1.0f, 2.0f, 8.0f}) {
            if (frame == 1.0 / 60.0 && forward == 1.0f) continue;
            const Outcome o = Fight({frame, forward}, kinds, 150);
            EXPECT_EQ(o, reference) << "frame 1/" << 1.0 / frame << " s, fast-forward " << forward << ": "
                                    << Show(o) << " against " << Show(reference);
        }
}

// At a higher time scale a frame runs more steps of the same length. The kinds whose skills count
// game time only: a delay on real time takes more game time at a higher scale, as it is meant to.
TEST(SteadyRules, AHigherTimeScaleRunsMoreStepsOfTheSameLength) {
    const std::vector<int> kinds{0, 4, 16, 20};
    const Outcome reference = Fight({1.0 / 60.0}, kinds, 120);
    EXPECT_GT(reference.kills, 10) << Show(reference);
    for (float scale : {2.0f, 8.0f})
        for (double frame : {1.0 / 30.0, 1.0 / 144.0}) {
            const Outcome o = Fight({frame, 1.0f, scale}, kinds, 120);
            EXPECT_EQ(o, reference) << "time scale " << scale << ", frame 1/" << 1.0 / frame << " s: " << Show(o)
                                    << " against " << Show(reference);
        }
}

}  // namespace

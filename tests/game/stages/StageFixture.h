// The stage tests' fixture: the real InGame scene through the harness, with helpers to put the game
// on a stage, run its loop on the game clock and place cats and enemies by hand.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Scene.h"
#include "game/board/Board.h"
#include "game/combat/CatSlot.h"
#include "game/combat/Cat.h"
#include "game/combat/Enemy.h"
#include "game/combat/Fight.h"
#include "game/combat/GradeDamage.h"
#include "game/core/GameManager.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/Shop.h"
#include "game/stages/StageDesc.h"
#include "game/stages/StageFlow.h"
#include "game/stages/StageView.h"
#include "harness/Harness.h"

class StageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.RunFrames(2);
        // The kinds the first stages deploy are in, so no announcement pauses a stage under test.
        info().selectCats = {0, 4, 8, 12};
        Hold();
    }

    GameManager& gm() { return h.gm(); }
    MyInfo& info() { return h.record(); }

    // Stops both routines and clears the road.
    void Hold() {
        gm().StopRoutine(gm().stages().stageRoutine);
        gm().StopRoutine(gm().stages().checkEnemyRoutine);
        gm().stages().DeactivateAllEnemies();
        gm().fight().aliveEnemies.clear();
        GameManager::isStop = false;
        h.FinishLessons();
    }

    // Puts the game on `stage` (with its row shown) and starts the stage routine there.
    void PlayStage(int stage, int rebirthCnt = 0) {
        Hold();
        info().stage = stage;
        info().rebirthCnt = rebirthCnt;
        gm().stages().SetStageDesc();
        gm().stages().StartStageRoutine();
    }

    // Runs until `pred` holds or `seconds` of game time have passed; true when it held.
    template <class Pred>
    bool RunUntil(Pred pred, double seconds) {
        const double until = h.scene().clock().time + seconds;
        while (h.scene().clock().time < until) {
            if (pred()) return true;
            h.RunFrames(1);
        }
        return pred();
    }

    // Opens the box the box screen shows, taps through every draw and closes the screen.
    void OpenBoxToTheEnd() {
        BoxOpenPanel* panel = gm().shop().boxOpenPanel;
        ASSERT_TRUE(panel->activeSelf());
        panel->BoxBtnClick();
        ASSERT_TRUE(RunUntil([&] { return panel->step == BoxOpenPanel::Step::Showing; }, 5));
        for (int i = 0; i < 12 && panel->step != BoxOpenPanel::Step::Summary; ++i) {
            panel->NextBtnClick();
            RunUntil([&] { return panel->step != BoxOpenPanel::Step::Legend; }, 3);
        }
        ASSERT_EQ(panel->step, BoxOpenPanel::Step::Summary);
        panel->EndBtnClick();
        h.RunFrames(1);
    }

    // Kills every enemy in play as soon as it appears, until the stage is cleared.
    void ClearCurrentStage() {
        const int stage = info().stage;
        const int clears = h.CountSound("StageClear");
        const bool cleared = RunUntil(
            [&] {
                for (Enemy* e : gm().fight().enemies)
                    if (e->activeSelf()) e->Die();
                return h.CountSound("StageClear") > clears;
            },
            30);
        ASSERT_TRUE(cleared) << "stage " << stage << " was not cleared";
    }

    // Walks the first enemy in play onto the end of the road.
    void LeakOneEnemy() {
        ASSERT_TRUE(RunUntil([&] { return !gm().fight().aliveEnemies.empty(); }, 5));
        Enemy* e = gm().fight().aliveEnemies.front();
        const auto& road = e->moveList;
        e->SetPosition({road.back().x, road.back().y, 0});
        e->curPos = static_cast<int>(road.size()) - 1;
        h.RunFrames(3);
    }

    CatSlot* Slot(int id) {
        for (CatSlot* s : gm().board().allSlots)
            if (s->id == id) return s;
        throw std::runtime_error("no slot " + std::to_string(id));
    }

    // A cat of `kind` and `grade` on slot `slotId` (opened if hidden).
    Cat* Place(int kind, int grade, int slotId) {
        CatSlot* slot = Slot(slotId);
        if (!slot->activeSelf()) slot->SetActive(true);
        Cat* cat = gm().board().SpawnCat(kind);
        cat->SetGrade(grade);
        gm().board().SetStandardDamage(cat);
        cat->damage = GetGradeDamage(cat->standardDamage, grade);
        gm().board().CatSetSlot(cat, slot, false);
        return cat;
    }

    // Enemy `index` in play at `pos` with `hp` hit points, standing still.
    Enemy* Spawn(int index, eng::Vec2 pos, const BigInt& hp, int type = 0) {
        gm().fight().enemyType = type;
        Enemy* e = gm().fight().enemies[static_cast<size_t>(index)];
        e->maxHp = hp;
        gm().fight().aliveEnemies.push_back(e);
        e->SetActive(true);
        e->SetPosition({pos.x, pos.y, 0});
        e->curPos = 1000;  // past the road's end: it stays where it is
        return e;
    }

    purr::Harness h;
};

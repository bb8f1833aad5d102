// The board tests' fixture: the real InGame scene through the harness, with the stage loop held so
// that each test places its own cats and enemies.
#pragma once

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "game/board/Board.h"
#include "game/combat/CatSlot.h"
#include "game/combat/Cat.h"
#include "game/combat/Enemy.h"
#include "game/combat/Fight.h"
#include "game/combat/GradeDamage.h"
#include "game/core/GameManager.h"
#include "game/stages/StageFlow.h"
#include "harness/Harness.h"

class BoardTest : public ::testing::Test {
  protected:
    explicit BoardTest(purr::HarnessOptions options = {}) : h(std::move(options)) {}

    void SetUp() override {
        h.RunFrames(2);
        HoldStages();
    }

    GameManager& gm() { return h.gm(); }
    MyInfo& info() { return h.record(); }

    // Stops the stage loop and clears the road, so enemies appear only where a test puts them.
    void HoldStages() {
        gm().stages().stageRoutine.Stop();
        gm().stages().checkEnemyRoutine.Stop();
        for (Enemy* e : gm().fight().enemies) e->SetActive(false);
        gm().fight().aliveEnemies.clear();
        GameManager::isStop = false;
        h.FinishLessons();
    }

    CatSlot* Slot(int id) {
        for (CatSlot* s : gm().board().allSlots)
            if (s->id == id) return s;
        return nullptr;
    }

    // A cat of `kind` and `grade` set up as a summon would, standing on slot `slotId` (opened if hidden).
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

    // Enemy `index` in play at `pos` with `hp` hit points; `still` keeps it from walking.
    Enemy* Spawn(int index, eng::Vec2 pos, const BigInt& hp, bool still = true) {
        Enemy* e = gm().fight().enemies[static_cast<size_t>(index)];
        e->maxHp = hp;
        gm().fight().aliveEnemies.push_back(e);
        e->SetActive(true);
        e->SetPosition({pos.x, pos.y, 0});
        if (still) e->curPos = 1000;  // past the road's end: it stays where it is
        return e;
    }

    void Drag(eng::Vec3 from, eng::Vec3 to) { h.DragWorld(from, to); }
    void DragSlotToSlot(int from, int to) { h.DragWorld(Slot(from)->GetPosition(), Slot(to)->GetPosition()); }

    const SlotData& Record(int slotId) {
        for (const SlotData& d : info().slotDatas)
            if (d.slotID == slotId) return d;
        throw std::runtime_error("no record for slot " + std::to_string(slotId));
    }

    purr::Harness h;
};

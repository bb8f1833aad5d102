// The autoplay player: plays the real InGame scene headless the way a sensible player would — summons
// whenever it can pay, merges equal cats, keeps its strongest cats on the field, sells the weakest cat
// when the make slots are stuck, fights a lost boss again after two more clears, and closes the chapter
// screen once the new map is in. Used by tools/autoplay and bench/StageBench.cpp.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "CollectionPlayer.h"
#include "ShopPlayer.h"
#include "engine/Scene.h"
#include "game/ads/ADGiftPanel.h"
#include "game/ads/AdSystem.h"
#include "game/ads/Gifts.h"
#include "game/ads/HouseAd.h"
#include "game/ads/ReconnectionPanel.h"
#include "game/ads/UFO.h"
#include "game/board/Board.h"
#include "game/combat/CatSlot.h"
#include "game/combat/Cat.h"
#include "game/core/GameManager.h"
#include "game/shop/WarningPanel.h"
#include "game/stages/ChapterPanel.h"
#include "game/stages/StageFlow.h"
#include "game/stages/StageView.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialPanel.h"
#include "harness/Harness.h"

namespace autoplay {

struct Stats {
    int maxStage = 1;
    int clears = 0;
    int failures = 0;
    int bossFights = 0;
    int merges = 0;
    int summons = 0;
    int giftAdverts = 0;
    int hints = 0;        // hints read (and closed)  // advert gifts watched (a lost stage's or the carrier's)
    double gameSeconds = 0;
    uint64_t frames = 0;  // steps of the rules played
    int Waves() const { return clears + failures; }
};

class AutoPlayer {
  public:
    // It counts the waves by their sounds (and keeps the sounds and the log short itself), so the
    // harness keeps them whatever it was made with: without them no wave would ever end for it.
    explicit AutoPlayer(purr::Harness& harness) : h_(harness) { h_.platform().SetKeepRecords(true); }

    // Game seconds between two decisions (a player's pace).
    double thinkInterval = 0.25;
    // Clears of the stage before a lost boss before the boss is fought again.
    int clearsBeforeBossFight = 2;

    // Plays until `keepGoing(stats)` turns false.
    template <class Pred>
    void PlayWhile(Pred keepGoing) {
        eng::Scene& scene = h_.scene();
        // The pace carries on across calls, so where the checkpoints fall does not change the play.
        if (nextThink_ < 0) nextThink_ = scene.clock().time;
        double& nextThink = nextThink_;
        // The player looks and acts after every step of the rules, however many steps a frame runs
        // (a fast-forwarded run draws fewer frames), so it plays the same game at every speed.
        bool going = keepGoing(stats);
        h_.app().SetStepObserver([&] {
            ++stats.frames;
            stats.gameSeconds = scene.clock().time - startTime_;
            Count();
            if (scene.clock().time >= nextThink) {
                Think();
                nextThink = scene.clock().time + thinkInterval;
            }
            going = keepGoing(stats);
            return going;
        });
        while (going && !h_.app().QuitRequested()) h_.RunFrames(1);
        h_.app().SetStepObserver({});
    }

    Stats stats;
    ShopStats shopStats;
    ShopPlayer shopPlayer;
    CollectionStats collectionStats;
    CollectionPlayer collectionPlayer;

  private:
    GameManager& gm() { return h_.gm(); }

    // Counts clears and failures by their sounds, and keeps the sound log short.
    void Count() {
        const int clears = h_.CountSound("StageClear");
        const int fails = h_.CountSound("StageFail");
        if (clears || fails) {
            stats.clears += clears;
            stats.failures += fails;
            if (clears) ++clearsSinceLoss_;
        }
        if (!h_.Sounds().empty()) h_.ClearSounds();
        if (h_.platform().LogLines().size() > 1000) h_.platform().ClearLog();
        stats.maxStage = std::max(stats.maxStage, gm().myInfo.stage);
    }

    void Think() {
        GameManager& g = gm();
        eng::Scene& scene = h_.scene();
        // The first run's lessons teach what this player does anyway: it takes them as done (a lesson
        // holds the stage until its finger's step is followed), and it reads and closes every
        // explanation panel.
        if (g.myInfo.tutorial < 3 && g.myInfo.rebirthCnt == 0) {
            g.myInfo.tutorial = 3;
            g.StopRoutine(g.tutorial().fingerRoutine);
            g.stages().isTutorial = false;
            g.board().isTutorialMake = false;
        }
        if (g.tutorial().tutorialPanel && g.tutorial().tutorialPanel->activeSelf()) {
            if (!g.tutorial().tutorialPanel->isClick) g.tutorial().tutorialPanel->Close();
            return;
        }
        // The chapter screen: close it once the scroll has brought in the next chapter.
        if (g.stages().chapterPanel && g.stages().chapterPanel->activeSelf()) {
            if (chapterOpenedAt_ < 0) chapterOpenedAt_ = scene.clock().time;
            if (scene.clock().time - chapterOpenedAt_ > 2.5) {
                g.stages().chapterPanel->xBtnClick();
                chapterOpenedAt_ = -1;
            }
            return;
        }
        // A hint (the crowd-hitting kinds after failures in a row): read and closed.
        if (auto* w = WarningPanel::Instance; w && w->activeSelf()) {
            if (!w->isClick) w->Close();
            ++stats.hints;
            return;
        }
        if (AnswerAdverts(g)) return;
        if (collectionPlayer.Think(g, stats.gameSeconds, collectionStats)) return;
        if (shopPlayer.Think(g, stats.gameSeconds, shopStats)) return;
        if (GameManager::isStop) return;

        // A lost boss: a couple more clears of the stage before it, then fight.
        if (g.myInfo.bossFail == 1) {
            if (!sawLoss_) {
                sawLoss_ = true;
                clearsSinceLoss_ = 0;
            } else if (clearsSinceLoss_ >= clearsBeforeBossFight * lossesInARow_ && g.stages().stageView &&
                       g.stages().stageView->bossFightBtn->activeSelf()) {
                // Every loss in a row adds to the farming before the next try.
                g.stages().BossFightBtnClick();
                ++stats.bossFights;
                sawLoss_ = false;
                lossesInARow_ = std::min(lossesInARow_ + 1, 5);
            }
        } else if (sawLoss_ || lastBossStage_ != g.myInfo.stage) {
            sawLoss_ = false;
            // A boss beaten: the next loss starts the count again.
            if (g.myInfo.stage % 5 == 1 && g.myInfo.stage > lastBossStage_) {
                lossesInARow_ = 1;
                lastBossStage_ = g.myInfo.stage;
            }
        }

        if (MergeOnce()) return;
        Summon();
        PlaceBest();
        SellWhenStuck();
    }

    // Gifts paid by an advert: the player watches the advert (the game's own, headless) for the
    // welcome-back bonus, a lost stage's gift or boss retry, and the carrier's gift once it has landed.
    bool AnswerAdverts(GameManager& g) {
        if (auto* ad = AdSystem::Instance; ad && ad->houseAd && ad->houseAd->IsShowing()) return true;
        if (g.gifts().reconnectionPanel && g.gifts().reconnectionPanel->activeSelf()) {
            if (!g.gifts().reconnectionPanel->isClick) g.gifts().reconnectionPanel->AdBtnClick();
            return true;
        }
        if (g.gifts().adGiftPanel && g.gifts().adGiftPanel->activeSelf()) {
            if (!g.gifts().adGiftPanel->isClick) {
                g.gifts().adGiftPanel->AdBtnClick();
                ++stats.giftAdverts;
            }
            return true;
        }
        if (g.gifts().uFO && g.gifts().uFO->activeSelf() && g.gifts().uFO->landed && !GameManager::isStop) {
            g.gifts().uFO->GiftBtnClick();
            return true;
        }
        return false;
    }

    static bool Free(const Cat* c) { return c && !c->isUnion && !c->isLock && c->catSlot; }

    // One merge of two equal cats, into the one on the field when there is one.
    bool MergeOnce() {
        std::map<std::pair<int, int>, std::vector<Cat*>> groups;
        for (Cat* c : gm().board().makeCats)
            if (Free(c)) groups[{c->id, c->grade}].push_back(c);
        for (auto& [key, cats] : groups) {
            if (cats.size() < 2) continue;
            std::stable_sort(cats.begin(), cats.end(), [](const Cat* a, const Cat* b) {
                return a->catSlot->isField > b->catSlot->isField;
            });
            gm().board().StartUnion(cats[1], cats[0]);
            ++stats.merges;
            return true;
        }
        return false;
    }

    void Summon() {
        for (int i = 0; i < 4; ++i) {
            const int before = static_cast<int>(gm().board().makeCats.size());
            if (gm().myInfo.cash < gm().myInfo.makeCash || !gm().board().IsMakeSlotEmpty()) return;
            gm().board().MakeBtnClick();
            if (static_cast<int>(gm().board().makeCats.size()) == before) return;
            ++stats.summons;
        }
    }

    // What a cat is worth on the field: the damage it lands on the wave it faces each second. A shot
    // counts up to the hit points of the enemy it meets (more is wasted), times the enemies it
    // reaches (a fire splash or a poison splash takes the neighbours within its radius, an electric
    // chain its length), times the shots a second.
    double Worth(const Cat* c) {
        const GameManager& g = gm();
        const bool boss = g.myInfo.stage % 5 == 0;
        const int rebirths = g.myInfo.rebirthCnt;
        const BigInt hp =
            boss ? (rebirths >= 1 ? g.bossHp * (5 * rebirths) : g.bossHp) : g.stages().SpawnEnemyHp();
        const double perShot = (c->damage < hp ? c->damage : hp).ToDouble();
        const int wave = boss ? 1 : std::max(1, g.stages().enemyCnt);
        // Enemies walk 3 units a second and are released 0.5 s apart: 1.5 units between two.
        constexpr double kGap = 1.5;
        auto neighbours = [&](double radius) { return 2.0 * std::floor(radius / kGap); };
        double reach = 1;
        if (c->type == 1) reach += neighbours(c->skillValue);                      // fire splash
        if (c->type == 2 && c->rarity >= 2) reach += neighbours(c->skillValue);    // poison splash
        if (c->type == 5) reach += std::max(0.0f, c->skillValue);                  // electric chain
        reach = std::min(reach, static_cast<double>(wave));
        const float interval = c->AttackInterval();
        const double rate = interval > 0 ? 1.0 / interval : 0;
        return perShot * reach * rate;
    }

    // The strongest waiting cat takes an empty field slot, or the place of a weaker field cat.
    void PlaceBest() {
        Cat* best = nullptr;
        for (CatSlot* s : gm().board().makeSlots)
            if (s->activeSelf() && Free(s->cat) && (!best || Worth(s->cat) > Worth(best))) best = s->cat;
        if (!best) return;
        CatSlot* empty = nullptr;
        Cat* weakest = nullptr;
        for (CatSlot* s : gm().board().fieldSlots) {
            if (!s->activeSelf()) continue;
            if (!s->cat) {
                if (!empty) empty = s;
            } else if (Free(s->cat) && (!weakest || Worth(s->cat) < Worth(weakest))) {
                weakest = s->cat;
            }
        }
        if (empty) {
            gm().board().CatSetSlot(best, empty, false);
        } else if (weakest && Worth(best) > Worth(weakest)) {
            gm().board().CatSwap(best, weakest);
        }
    }

    // Full make slots with nothing to merge: sell the weakest waiting cat to make room.
    void SellWhenStuck() {
        if (gm().board().IsMakeSlotEmpty() || gm().myInfo.cash < gm().myInfo.makeCash) return;
        Cat* weakest = nullptr;
        for (CatSlot* s : gm().board().makeSlots)
            if (s->activeSelf() && Free(s->cat) && (!weakest || Worth(s->cat) < Worth(weakest)))
                weakest = s->cat;
        if (!weakest) return;
        gm().board().selectCat1 = weakest;
        gm().board().Recycle();
        gm().board().selectCat1 = nullptr;
    }

    double nextThink_ = -1;  // game time of the next decision
    purr::Harness& h_;
    double startTime_ = 0;
    double chapterOpenedAt_ = -1;
    bool sawLoss_ = false;
    int lossesInARow_ = 1;
    int lastBossStage_ = 0;
    int clearsSinceLoss_ = 0;
};

}  // namespace autoplay

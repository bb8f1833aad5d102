// The autoplay player's boxes and cards: what a sensible player does with the box screen, the new-cat
// announcement and the collection — opens every box, levels the cards it uses (the summon grade and
// the other upgrade cards, the deployed kinds) while the stars last, and deploys the strongest kind
// it owns of each element. Called from AutoPlayer::Think.
#pragma once

#include <algorithm>
#include <vector>

#include "game/collection/CardDescPanel.h"
#include "game/collection/CardRules.h"
#include "game/collection/CatChangePanel.h"
#include "game/collection/CatPanel.h"
#include "game/collection/Collection.h"
#include "game/collection/LevelUpPanels.h"
#include "game/collection/NewCatPanel.h"
#include "game/core/GameManager.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/Shop.h"

namespace autoplay {

struct CollectionStats {
    int boxes = 0;
    int levels = 0;
    int kindChanges = 0;
};

class CollectionPlayer {
  public:
    // Game seconds between two visits of the collection.
    double visitInterval = 60;

    // True when it handled a screen this turn (the rest of the turn waits).
    bool Think(GameManager& g, double gameSeconds, CollectionStats& stats) {
        if (BoxOpenPanel* box = g.shop().boxOpenPanel; box && box->activeSelf()) {
            using Step = BoxOpenPanel::Step;
            if (box->step == Step::Waiting) {
                box->BoxBtnClick();
                ++stats.boxes;
            } else if (box->step == Step::Showing) {
                box->NextBtnClick();
            } else if (box->step == Step::Summary) {
                box->EndBtnClick();
            }
            return true;
        }
        if (g.collection().newCatPanel && g.collection().newCatPanel->activeSelf()) {
            if (!g.collection().newCatPanel->isClick) g.collection().newCatPanel->Close();
            return true;
        }
        if (GameManager::isStop || !g.MainButtonsOpen() || !g.collection().catPanel) return false;
        if (gameSeconds < nextVisit_) return false;
        nextVisit_ = gameSeconds + visitInterval;
        if (!WantsVisit(g)) return false;
        Visit(g, stats);
        return true;
    }

  private:
    static float Strength(const CardData& c) { return static_cast<float>(c.damage) * c.attackSpeed; }

    // The cards worth levelling: the upgrade cards and the deployed kinds.
    static std::vector<int> Candidates(const GameManager& g) {
        std::vector<int> ids{24, 25, 26, 27};
        for (int k : g.myInfo.selectCats) ids.push_back(k);
        return ids;
    }

    // The card to level next: the cheapest one the stars and copies pay for (the summon grade first
    // among equals), or -1.
    static int NextLevel(const GameManager& g) {
        int best = -1, bestCost = 0;
        for (int id : Candidates(g)) {
            const CardData& c = g.myInfo.cardDatas[id];
            if (!CardRules::CanLevel(c) || !CardRules::CanPayWithStars(c, g.myInfo.star)) continue;
            const int cost = CardRules::StarCost(c);
            if (best < 0 || cost < bestCost) {
                best = id;
                bestCost = cost;
            }
        }
        return best;
    }

    // A better kind to deploy and the position it takes, or {-1, -1}.
    static std::pair<int, int> NextChange(const GameManager& g) {
        const auto& sel = g.myInfo.selectCats;
        if (sel.size() < 4) return {-1, -1};
        std::pair<int, int> best{-1, -1};
        float gain = 0;
        for (int k = 0; k < 24; ++k) {
            const CardData& c = g.myInfo.cardDatas[k];
            if (!CardRules::IsOwned(c) || std::find(sel.begin(), sel.end(), k) != sel.end()) continue;
            const auto allowed = CatChangePanel::AllowedPositions(sel, k);
            for (int pos = 0; pos < 4; ++pos) {
                if (!allowed[pos]) continue;
                const float g2 = Strength(c) - Strength(g.myInfo.cardDatas[sel[pos]]);
                if (g2 > gain) {
                    gain = g2;
                    best = {k, pos};
                }
            }
        }
        return best;
    }

    static bool WantsVisit(const GameManager& g) { return NextLevel(g) >= 0 || NextChange(g).first >= 0; }

    void Visit(GameManager& g, CollectionStats& stats) {
        CatPanel* panel = g.collection().catPanel;
        g.CatBtnClick();
        for (int n = 0; n < 200; ++n) {
            const int id = NextLevel(g);
            if (id < 0) break;
            CardDescPanel* desc = id >= 24 ? panel->itemdescPanel : panel->descPanel;
            if (id >= 24)
                panel->ShowItemDescPanel(id);
            else
                panel->ShowCardDescPanel(id);
            const int before = g.myInfo.cardDatas[id].level;
            desc->LevelUpBtnClick();
            if (panel->levelupResultPanel->activeSelf()) panel->levelupResultPanel->SetActive(false);
            desc->SetActive(false);
            if (g.myInfo.cardDatas[id].level == before) break;
            ++stats.levels;
        }
        for (int n = 0; n < 8; ++n) {
            const auto [kind, pos] = NextChange(g);
            if (kind < 0) break;
            panel->ShowCardDescPanel(kind);
            panel->descPanel->UseBtnClick();
            panel->catChangePanel->useCats[pos]->Change();
            panel->catChangePanel->SetActive(false);
            panel->descPanel->SetActive(false);
            if (g.myInfo.selectCats[pos] != kind) break;
            ++stats.kindChanges;
        }
        panel->xBtnClick();
    }

    double nextVisit_ = 0;
};

}  // namespace autoplay

// The autoplay player's shopping and rebirth: what a sensible player does with the day shop, the shop
// and the rebirth panel. Called from AutoPlayer::Think.
#pragma once

#include <algorithm>

#include "engine/Scene.h"
#include "game/core/GameManager.h"
#include "game/shop/BuyOkPanel.h"
#include "game/shop/DayShop.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopPanel.h"
#include "game/stages/RebirthPanel.h"
#include "game/stages/StageFlow.h"

namespace autoplay {

struct ShopStats {
    int purchases = 0;   // offers bought or taken
    int rebirths = 0;
    double firstRebirthSeconds = -1;  // game seconds at the first rebirth
};

class ShopPlayer {
  public:
    // Game seconds between two visits of the shop.
    double visitInterval = 600;
    // Stars kept back for card levels when buying day offers.
    int starReserve = 300;

    // Acts when there is something to do; true when it did (the rest of the turn waits).
    bool Think(GameManager& g, double gameSeconds, ShopStats& stats) {
        // The rebirth panel: confirm it.
        if (g.stages().rebirthPanel && g.stages().rebirthPanel->activeSelf()) {
            if (!g.stages().rebirthPanel->isClick) {
                const int before = g.myInfo.rebirthCnt;
                g.stages().rebirthPanel->OkBtnClick();
                rebirthWatch_ = before;
            }
            return true;
        }
        if (rebirthWatch_ >= 0 && g.myInfo.rebirthCnt > rebirthWatch_) {
            ++stats.rebirths;
            if (stats.firstRebirthSeconds < 0) stats.firstRebirthSeconds = gameSeconds;
            rebirthWatch_ = -1;
        }
        // The result pop-up of a purchase: close it.
        ShopPanel* shop = g.shop().shopPanel;
        if (!shop) return false;
        if (shop->buyOkPanel->resultPanel->IsActiveInHierarchy()) {
            shop->buyOkPanel->resultPanel->Close();
            return true;
        }
        if (GameManager::isStop || !g.MainButtonsOpen() || gameSeconds < nextVisit_) return false;
        nextVisit_ = gameSeconds + visitInterval;
        Visit(g, *shop, stats);
        return true;
    }

  private:
    // One visit: the day shop's gift and the card offers worth having, then a box when the diamonds
    // allow one; the shop closes again.
    void Visit(GameManager& g, ShopPanel& shop, ShopStats& stats) {
        g.ShopBtnClick();
        DayShop* day = shop.dayShop;
        day->SetItem();
        for (size_t i = 0; i < day->buyPanels.size(); ++i) {
            BuyPanel* offer = day->buyPanels[i];
            if (offer->isSell == 1) continue;
            if (i == 0) {
                if (offer->itemID == "star") {
                    offer->BuyBtnClick();
                    ++stats.purchases;
                }
                continue;
            }
            if (!Wanted(g, offer->itemID) || g.myInfo.star < offer->price + starReserve) continue;
            offer->BuyBtnClick();
            shop.buyOkPanel->BuyBtnClick();
            ++stats.purchases;
        }
        // Boxes: the best one the diamonds pay for, keeping a little back.
        for (auto it = shop.offers.rbegin(); it != shop.offers.rend(); ++it) {
            BuyPanel* offer = *it;
            if (offer->itemID == "star") continue;
            const int have = offer->priceType == 1 ? g.myInfo.diamond : g.myInfo.star;
            const int keep = offer->priceType == 1 ? 20 : starReserve * 3;
            if (have < offer->price + keep) continue;
            offer->BuyBtnClick();
            shop.buyOkPanel->BuyBtnClick();
            ++stats.purchases;
            break;
        }
        shop.xBtnClick();
    }

    // Copies of a deployed kind, of a kind of the same element with a higher rarity, or of an upgrade card.
    static bool Wanted(const GameManager& g, const std::string& itemID) {
        const int id = std::atoi(itemID.c_str());
        if (id >= 24) return true;
        for (int kind : g.myInfo.selectCats)
            if (kind / 4 == id / 4 && id % 4 >= kind % 4) return true;
        return false;
    }

    double nextVisit_ = 0;
    int rebirthWatch_ = -1;
};

}  // namespace autoplay

// Shop: the shop with its day shop, the backgrounds and the boxes — the screens, the day shop's draw
// and the day change, the shop button's new mark, and the order pending boxes open in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "game/shop/ShopAdverts.h"

class GameManager;
class Collection;
class GameClock;
class PanelStack;
class ShopPanel;
class BGPanel;
class BoxOpenPanel;
namespace eng {
class Sprite;
class Image;
class Object;
}  // namespace eng

class Shop {
 public:
  Shop(GameManager& gm, PanelStack& panelStack, GameClock& clock, Collection& collection)
      : gm_(gm), panelStack_(panelStack), clock_(clock), collection_(collection) {}

  // --- shop, day shop and backgrounds ---
  ShopPanel* shopPanel = nullptr;
  BGPanel* bGPanel = nullptr;
  std::vector<std::string> bgSprites;  // the background pictures by id
  eng::Sprite* mainBackground = nullptr;
  std::vector<eng::Image*> bgs;        // further images that show the chosen background
  // Card ids (decimal) the day shop draws from: entry i of a rarity list is that rarity's kind of the
  // i-th element; itemList holds upgrade card ids.
  std::vector<std::string> normalList, rareList, epicList, legendList, itemList;
  void BuildShop();                    // the shop, day shop and background screens (creation step)
  void SetBG();                        // every background picture shows preference "BG"
  void SetDayShopNewItem();            // draws new day-shop offers into the record
  void DayOff();                       // the day change: new offers, the free box's flag re-opened
  // Opens a box the shop gave on the box panel (a bought box waits in its counter until then).
  void OpenShopBox(int boxid);
  // The shop button's new mark: the free box or the day-shop reset ready for 30 s.
  bool ShopHasNew() const;
  eng::Object* shopNewObj = nullptr;   // that mark, refreshed every 2 s by ShopNewMarkCor
  eng::Routine ShopNewMarkCor();

  // --- boxes ---
  BoxOpenPanel* boxOpenPanel = nullptr;  // the box opening screen
  // Opens the next pending box (on the next frame): the legend boxes of a rebirth first, else by
  // kind, a chapter box before a boss box before bought boxes. Runs when the box screen closes and at
  // start-up.
  void CheckBox();
  // Grants at once the draws an opening still owes (one interrupted by a quit, or closed early).
  void CheckItem();
  // The reset of a rebirth once its legend boxes are open (the stage flow, above the shop, fills it).
  std::function<void()> rebirthReset;
  // The advert service (the free box, the day-shop reset, the gift's doubling), filled by the hub.
  ShopAdverts adverts;

 private:
  GameManager& gm_;
  PanelStack& panelStack_;
  GameClock& clock_;
  Collection& collection_;
};

// Gifts: the gift carrier that crosses the screen now and then, the advert gift panel and the
// reconnection bonus offered after an absence.
#pragma once

class GameManager;
class UFO;
class ADGiftPanel;
class ReconnectionPanel;

class Gifts {
 public:
  explicit Gifts(GameManager& gm) : gm_(gm) {}

  UFO* uFO = nullptr;                // the gift carrier
  ADGiftPanel* adGiftPanel = nullptr;
  ReconnectionPanel* reconnectionPanel = nullptr;
  // A normal kill: from stage 6 on, one in 200 sends the gift carrier (when it is not already out).
  void OnNormalKill();
  // A failed stage's offer (3 the consolation gift, 4 the boss retry; 0 none) on the advert gift panel;
  // false when the scene has no such panel.
  bool OfferFailGift(int offer);
  // Whether the reconnection bonus is showing.
  bool ReconnectionShowing() const;
  // An absence of `hours` (at least one): the reconnection bonus in a currency drawn at random.
  void OnAbsence(int hours);
  // Offers `cnt` of the reconnection panel's currency (set before) and shows the panel.
  void ReconnectionBonus(int cnt);

 private:
  GameManager& gm_;
};

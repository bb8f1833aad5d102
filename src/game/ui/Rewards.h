// Rewards: the scene's reward flights and counters, a service below every subsystem (the fight pays
// each kill's cash through it): coins, stars and diamonds flying home, the stars of a stage clear, the
// big announcement and the cash counter's rising label.
#pragma once

#include <string>
#include <vector>

class GameManager;
class PanelStack;
class RewardView;
namespace eng {
class Object;
class Label;
}  // namespace eng

class Rewards {
 public:
  Rewards(GameManager& gm, PanelStack& panelStack)
      : gm_(gm), panelStack_(panelStack) {}

  RewardView* rewardView = nullptr;  // flying coins and stars, their counters' labels, the big text
  eng::Object* shopBtn = nullptr;    // where stars and diamonds land
  eng::Object* cashPos = nullptr;    // where cash lands
  std::vector<eng::Label*> plusCashTexts;  // rising labels of CashTextProc, used in turn
  // Flies `value` of money `id` (0 cash, 1 stars, 2 diamonds) from startPos to its counter.
  void FlyProc(int value, int id, eng::Object* startPos);
  void StarProc(int value);          // the stars of a stage clear
  void BigTextProc(const std::string& str);  // the big centred announcement
  void CashTextProc(int cash);       // credits cash with its rising label and counter pop

 private:
  GameManager& gm_;
  PanelStack& panelStack_;
};

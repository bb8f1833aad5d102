// Collection: the cards and the deployed kinds — the collection screen and its new mark, deploying a
// kind in place of another (the board's cats of the old kind change with it), the summon grade's raise
// of the board, and a first-run unlock's announcement.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/Routine.h"

class GameManager;
class Board;
class Cat;
class CatPanel;
class NewCatPanel;
struct CardData;
namespace eng {
class Object;
}  // namespace eng

class Collection {
 public:
  Collection(GameManager& gm, Board& board) : gm_(gm), board_(board) {}

  CatPanel* catPanel = nullptr;          // the collection screen
  NewCatPanel* newCatPanel = nullptr;    // announces a newly deployed kind
  // The card with this id, or none.
  CardData* GetCardData(int id);
  // Whether some collection section counts new cards (the collection button's mark).
  bool CheckNewCat();
  eng::Object* catNewObj = nullptr;      // that mark, refreshed with the shop's by ShopNewMarkCor
  // Deploys kind `changeid` at position `posid` in place of kind `id`; the board's cats of the old
  // kind turn into the new kind (same grade, same slot) and pop in once the collection is closed.
  void ChangeCatID(int posid, int id, int changeid);
  std::array<eng::RoutineHandle, 4> catChangeRoutines;  // the replace routine of each position
  std::array<std::vector<Cat*>, 4> changeCatLists;      // the new cats of each position's replace
  eng::Routine CatChangeCor(int posid, int id, int changeid);
  // Raises every board cat below the summon grade to it, then merges what now matches.
  void MakeGradeUp();
  void CatUpGradeProc(Cat* cat);
  // Deploys kind `kind` if it is not yet deployed and announces it (a first-run unlock).
  void DeployKind(int kind);
  // Whether the box screen shows a box, which a new kind's announcement waits for (the shop, above the
  // collection, fills it in when the subsystems are wired).
  std::function<bool()> boxScreenShowing;

 private:
  GameManager& gm_;
  Board& board_;
};

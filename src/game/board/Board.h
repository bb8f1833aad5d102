// Board: the slots and the cats on them — summoning, dragging, merging, swapping, recycling and the
// automatic merge. The one placement operation `CatSetSlot` mirrors the board into the record and saves.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Physics2D.h"
#include "engine/Routine.h"
#include "game/combat/CatBoard.h"

class GameManager;
class Fight;
class Rewards;
class CatSlot;
class Cat;
class SummonButton;
struct CardData;
namespace eng {
class Object;
class Label;
}  // namespace eng

// The first run's lessons put their rules on the board's operations. The tutorial, above the board,
// fills this in when the subsystems are wired.
class BoardLessons {
 public:
  virtual ~BoardLessons() = default;
  virtual void TutorialOnSummonTap() = 0;                // before a summon that will happen
  virtual int TutorialSummonKind(int kind) const = 0;    // stage 3's lesson summons kind 4
  virtual bool TutorialAllowsPick(const Cat* cat) const = 0;
  virtual bool TutorialRefusesFieldDrop(const Cat* cat, const CatSlot* slot) const = 0;
  virtual bool TutorialRefusesMerge(const Cat* cat2) const = 0;  // stage 2: not onto the cat of slot 15
  virtual void TutorialOnMerge(Cat* cat2) = 0;            // stage 2: point from the merged cat to slot 16
  virtual bool TutorialAllowsSwap(const Cat* cat2) = 0;   // false: the dragged cat goes back
  virtual void TutorialOnPlace(const Cat* cat, CatSlot* slot) = 0;  // the placements that end a lesson
  virtual void ShowRecycleTip() = 0;                      // the make slots filled up, once
};

class Board : public CatBoard {
 public:
  Board(GameManager& gm, Rewards& rewards, Fight& fight)
      : gm_(gm), rewards_(rewards), fight_(fight) {}
  // The lesson rules (set once when the subsystems are wired, before the scene starts).
  void SetLessons(BoardLessons* lessons) { lessons_ = lessons; }

  // --- start-up values ---
  eng::Vec3 offset{0, 0, 10};                    // depth added under the finger when dragging
  eng::LayerMask mask = eng::LayerMask::Nothing();      // the "Cat" layer, for touch queries
  eng::LayerMask slotmask = eng::LayerMask::Nothing();  // the "CatSlot" layer (kept; unused)

  // --- slots and cats ---
  std::vector<CatSlot*> makeSlots;   // the map's make slots, in map order (up to 15)
  std::vector<CatSlot*> fieldSlots;  // the map's field slots, in map order (up to 12)
  std::vector<CatSlot*> allSlots;    // makeSlots followed by fieldSlots
  std::vector<Cat*> makeCats;        // every cat on the board, despite the name
  eng::Object* recycle = nullptr;    // the recycle bin, shown in the summon button's place
  eng::Object* makeBtn = nullptr;    // the summon button
  SummonButton* summonButton = nullptr;  // the same button, with its pieces
  eng::Object* catView = nullptr;    // parent of every cat on the board
  eng::Object* makeMaskObj = nullptr;  // greys the summon button while cash is short
  eng::Object* makeBtnMask = nullptr;  // the tutorial's highlight round the summon button
  eng::Label* makeCashText = nullptr;  // the price on the summon button
  eng::Label* makeGradeText = nullptr; // the summon grade beside it
  int emptyslotCnt = 0;              // free make slots counted by the last summon (0..2)
  int pushCnt = 0;                   // summon presses counted in the second lesson
  Cat* selectCat1 = nullptr;         // the cat being dragged
  Cat* selectCat2 = nullptr;         // the cat under the finger when it lifted
  Cat* tempCat = nullptr;            // the dragged cat, remembered by the late-frame step
  eng::RaycastHit2D touchRay, touchUpRay;
  std::vector<Cat*> mergeCats;       // make-slot cats gathered by the board sweep
  bool autoMerge = false;            // the auto-merge boost is active (set by the boosts)
  bool isTutorialMake = false;       // a lesson holds summons back (set by the tutorial)

  void BuildBoard();                 // the board's scene objects and pools (once, before LoadMap)
  void SetMakeSlot();                // shows the open make slots; the summon button when one is free
  void SetFieldSlot();               // shows the open field slots
  void FieldSlotOpen();              // one more field slot
  bool IsMakeSlotEmpty();            // some shown make slot has no cat
  void CatSetSlot(Cat* cat, CatSlot* slot, bool isSound);  // the one placement, which saves
  void AddSlotData(Cat* cat, CatSlot* slot);
  void RemoveSlotData(CatSlot* slot) override;
  // The current map's slot of that id, or none. A routine that waits holds slots by id and asks
  // again after each wait: a chapter change replaces every slot.
  CatSlot* SlotById(int id) const;
  void ChangeSlotDataGrade(Cat* cat, CatSlot* slot) override;
  // What the cats and the boss skills ask (CatBoard).
  void AddMakeCat(Cat* cat) override;
  void RemoveMakeCat(Cat* cat) override;
  Cat* DraggedCat() const override { return selectCat1; }
  std::vector<Cat*> FieldCats() const override;
  void slotDataSave();               // rebuilds slotDatas from the board (not called by the game)
  std::vector<Cat*> GetCats();       // the cats on allSlots, in order (not called by the game)
  void RestoreBoard();               // the saved board at start-up
  void ShowRecycle(bool show);       // the recycle bin instead of the summon button, or back
  Cat* SpawnCat(int kind);           // a cat of a kind from the pool, under catView
  void SetStandardDamage(Cat* cat);  // the kind's current stats from its card
  void ChangeStandarDamage(const CardData& data);  // a card's new values to its cats on the board
  void CatsUnLock();                 // frees every frozen cat
  void MakeBtnClick();               // the summon button
  void CheckMakeButtonMaskState();   // the mask shows exactly while cash < makeCash
  void CatchInput();                 // picking up, dragging and dropping a cat (every frame)
  void CatPointerUp();               // the drop
  eng::Routine UnionCor(Cat* cat1, Cat* cat2);  // cat1 slides into cat2, which rises
  void StartUnion(Cat* cat1, Cat* cat2);        // starts UnionCor on the game manager
  void CatSwap(Cat* cat1, Cat* cat2);
  void Recycle();                    // sells the dragged cat
  static int RecycleRefund(int grade, int makeGrade, int makeCash);
  void ColorMakeCats(Cat* picked);   // same kind and grade white, others grey; nullptr: all white
  void AutoMerge(Cat* cat);          // partner search for one cat (the setting is checked here)
  void AutoMerge(Cat* cat1, Cat* cat2);
  void AutoMergeAll();               // the board sweep

 private:
  // On a touch screen (the scene has a touch floor) a finger reaches a cat or a slot whose centre
  // stands within half the floor of it; with a mouse (no floor) only what lies under the pointer.
  float TouchReach() const;  // half the floor in world units at the current window size; 0 without one
  // The nearest cat a touch at `world` may pick up within the reach, or none.
  Cat* NearestPickableCat(eng::Vec2 world) const;
  // The nearest shown slot within the reach of a drop at `world`, when `hits` (the colliders there)
  // hold no slot, no bin and no cat but the dragged one; else none. Of two equally near, the earlier.
  CatSlot* NearestDropSlot(eng::Vec2 world, const std::vector<eng::Object*>& hits) const;

  GameManager& gm_;
  Rewards& rewards_;
  Fight& fight_;
  BoardLessons* lessons_ = nullptr;
};

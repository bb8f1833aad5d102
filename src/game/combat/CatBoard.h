// What a cat and the boss skills ask of the board the cats stand on (a cat reads its own slot,
// `CatSlot`, directly). The board, above the fight,
// implements it; the game manager hands it to the fight (`Fight::catBoard`) when it builds them.
#pragma once

#include <vector>

class Cat;
class CatSlot;

class CatBoard {
 public:
  virtual void AddMakeCat(Cat* cat) = 0;     // a shown cat joins the board's list of cats (once)
  virtual void RemoveMakeCat(Cat* cat) = 0;  // a hidden one leaves it
  // The record's entry of `slot` takes the cat's grade (none for no slot).
  virtual void ChangeSlotDataGrade(Cat* cat, CatSlot* slot) = 0;
  virtual void RemoveSlotData(CatSlot* slot) = 0;  // the slot is empty, in the record too
  virtual Cat* DraggedCat() const = 0;             // the cat under the finger, or none
  virtual std::vector<Cat*> FieldCats() const = 0;  // the cats on the field slots, in map order

 protected:
  ~CatBoard() = default;
};

// One place on the board where a cat stands: a make slot (ids 0..14) or a field slot (15..26).
#pragma once

#include "engine/Object.h"

namespace eng {
class Sprite;
}
class Cat;

class CatSlot : public eng::Object {
  public:
    int id = 0;
    bool isField = false;
    Cat* cat = nullptr;                 // the cat standing here, or none
    eng::Object* outlineObj = nullptr;  // ring drawn on an empty field slot
    eng::Sprite* shadow = nullptr;      // the slot's own shadow

    // Size of a slot's plate and of its touch area, in world units.
    static constexpr float kSize = 1.15f;

    void Awake() override;
    // Field slots: the outline and shadow show exactly while no cat stands here.
    void Update() override;

    // Its cat is being dragged: show the shadow.
    void OnSlotCatIsMoving();
    // A drag ended: the shadow shows exactly when no cat stands here.
    void OnReturnToSlot();
    // A cat has just landed here: hide the shadow.
    void ForceSetCatIn();

    // Turns the slot into a make or a field slot and gives it its pictures; called once after Create.
    void Setup(int slotId, bool field);

    bool IsShadowShown() const;
    bool IsOutlineShown() const;

  private:
    void ShowShadow(bool show);
    eng::Sprite* plate_ = nullptr;
};

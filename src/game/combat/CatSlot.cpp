// The slot's visuals and touch area.
#include "game/combat/CatSlot.h"

#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ui/SceneServices.h"
#include "game/combat/BoardLayers.h"

// Builds a board slot from a touch box, a plate and, for field slots only, a shadow and an outline
// ring as child objects. Awake makes the plate that Setup then paints, so Setup has to come
// second. From then on Update follows the cat pointer, while the drag calls change the shadow at
// once, between those changes.
void CatSlot::Awake() {
    tag = "CatSlot";
    layer = BoardLayers::CatSlot();
    auto* box = Add<eng::BoxCollider>();
    box->size = {kSize, kSize};
    // found by point queries only: no trigger, so no overlap pairs with every cat standing on it
    plate_ = Add<eng::Sprite>();
    plate_->size = {kSize, kSize};
    plate_->shape = eng::Shape::RoundedRect;
    plate_->cornerRadius = 0.25f;
    plate_->sortingOrder = 2;
}

void CatSlot::Setup(int slotId, bool field) {
    id = slotId;
    isField = field;
    name = "Slot" + std::to_string(slotId);
    plate_->picture = field ? "slot/field" : "slot/make";
    // The pictures carry their own colours; the tints are for the plain shapes drawn without them.
    const bool art = SceneServices::ArtAvailable();
    if (art)
        plate_->color = eng::Color::White();
    else
        plate_->color = field ? eng::Color::FromBytes(214, 196, 160) : eng::Color::FromBytes(120, 140, 170, 200);
    // Make slots stop here with shadow and outlineObj still null, which is why the methods below
    // test them first.
    if (!field) return;
    auto* shadowObj = GetScene().Create<eng::Object>("Shadow", this);
    shadow = shadowObj->Add<eng::Sprite>();
    shadow->picture = "slot/shadow";
    shadow->shape = eng::Shape::Circle;
    shadow->color = art ? eng::Color::White() : eng::Color(0.2f, 0.15f, 0.1f, 0.35f);
    shadow->size = {kSize * 0.8f, kSize * 0.45f};
    shadow->sortingOrder = 3;
    shadowObj->localPosition = {0, -0.25f, 0};
    outlineObj = GetScene().Create<eng::Object>("Outline", this);
    auto* ring = outlineObj->Add<eng::Sprite>();
    ring->picture = "slot/outline";
    ring->shape = eng::Shape::RoundedRect;
    ring->cornerRadius = 0.3f;
    ring->color = art ? eng::Color::White() : eng::Color(1, 1, 1, 0.55f);
    // Drawn under the plate, so only the rim shows: 1.15 * 1.08 = 1.242, about 0.05 units on each
    // side.
    ring->size = {kSize * 1.08f, kSize * 1.08f};
    ring->sortingOrder = 1;
}

void CatSlot::Update() {
    if (!isField || !outlineObj) return;
    // The outline's active state remembers the last change, so the shadow is touched only when a
    // cat arrives or leaves. A shadow shown during a drag therefore survives while the cat pointer
    // stays set.
    if (cat && outlineObj->activeSelf()) {
        outlineObj->SetActive(false);
        ShowShadow(false);
    } else if (!cat && !outlineObj->activeSelf()) {
        outlineObj->SetActive(true);
        ShowShadow(true);
    }
}

void CatSlot::ShowShadow(bool show) {
    if (shadow) shadow->owner->SetActive(show);
}

void CatSlot::OnSlotCatIsMoving() {
    ShowShadow(true);
}
void CatSlot::OnReturnToSlot() {
    ShowShadow(cat == nullptr);
}
void CatSlot::ForceSetCatIn() {
    ShowShadow(false);
}

bool CatSlot::IsShadowShown() const {
    return shadow && shadow->owner->activeSelf();
}
bool CatSlot::IsOutlineShown() const {
    return outlineObj && outlineObj->activeSelf();
}

// The hit-point bar's pictures.
#include "game/combat/EnemyImage.h"

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ui/SceneServices.h"
#include "game/combat/ElementArt.h"

void EnemyImage::Awake() {
    image = Add<eng::Image>();
    image->shape = eng::Shape::RoundedRect;
    image->cornerRadius = 0.4f;
    image->color = eng::Color(0.12f, 0.1f, 0.14f, 0.85f);
    image->size = {0.9f, 0.16f};
    image->raycastTarget = false;
    image->sortingOrder = 160;
    auto* fillObj = GetScene().Create<eng::Object>("Fill", this);
    fillImage = fillObj->Add<eng::Image>();
    fillImage->shape = eng::Shape::Rect;
    fillImage->size = {0.84f, 0.1f};
    fillImage->fillMethod = eng::FillMethod::Horizontal;
    fillImage->fillAmount = 1;
    fillImage->raycastTarget = false;
    fillImage->sortingOrder = 161;
}

void EnemyImage::SetElement(int type, bool boss) {
    if (type < 0 || type > 6) type = 0;
    image->picture = std::string("bar/back/") + ElementArtName(type);
    fillImage->picture = std::string("bar/fill/") + ElementArtName(type);
    // Hit points of an enemy of no element read green; the element bars carry their own colour (and
    // without pictures the fill is drawn in the element's colour).
    eng::Color green = eng::Color::FromBytes(110, 220, 90);
    if (SceneServices::ArtAvailable())
        fillImage->color = type == 0 ? green : eng::Color::White();
    else
        fillImage->color = type == 0 ? green : SceneServices::TypeColor(type);
    float w = boss ? 1.4f : 0.9f;
    image->size = {w, boss ? 0.2f : 0.16f};
    fillImage->size = {w - 0.06f, boss ? 0.13f : 0.1f};
}

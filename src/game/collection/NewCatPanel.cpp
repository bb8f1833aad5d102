// The new-kind announcement.
#include "game/collection/NewCatPanel.h"

#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/collection/CardRules.h"
#include "game/collection/Collection.h"
#include "game/collection/CollectionKit.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/ui/UiKit.h"

using collectionkit::kElementNames;

// Builds the panel once with empty texts and placeholder pictures, which SetInfo replaces for each
// announced kind. A null parent puts it on the scene's canvas root. The panel is returned hidden.
NewCatPanel* NewCatPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<NewCatPanel>("NewCatPanel", parent ? parent : scene.CanvasRoot());
    ui::PanelFrame(scene, p, {820, 760});
    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 56, ui::kInk, eng::TextStyle::Plain, {600, 80});
    p->titleText->owner->localPosition = {0, 305, 0};
    p->outlineImage = ui::MakeImage(scene, p, "Outline", {240, 300}, eng::Color::White(), "card/outline/fire")
                          ->Get<eng::Image>();
    p->outlineImage->owner->localPosition = {0, 95, 0};
    p->outlineImage->raycastTarget = false;
    p->catImage = ui::MakeImage(scene, p, "CatImage", {200, 200}, eng::Color::White(), "cat/0")->Get<eng::Image>();
    p->catImage->owner->localPosition = {0, 110, 0};
    p->catImage->raycastTarget = false;
    p->rarityImage = ui::MakeImage(scene, p, "RarityImage", {70, 70}, eng::Color::White(), "icon/rarity/0",
                                   eng::Shape::Circle)
                         ->Get<eng::Image>();
    p->rarityImage->owner->localPosition = {-160, 210, 0};
    p->elementImage = ui::MakeImage(scene, p, "ElementImage", {70, 70}, eng::Color::White(), "icon/element/fire",
                                    eng::Shape::Circle)
                          ->Get<eng::Image>();
    p->elementImage->owner->localPosition = {160, 210, 0};
    p->nameText = ui::MakeLabel(scene, p, "NameText", "", 48, ui::kInk, eng::TextStyle::Plain, {600, 64});
    p->nameText->owner->localPosition = {0, -90, 0};
    p->rarityText = ui::MakeLabel(scene, p, "RarityText", "", 34, eng::Color::White(), eng::TextStyle::Outline,
                                  {300, 50});
    p->rarityText->outlineColor = ui::kInk;
    p->rarityText->owner->localPosition = {0, -140, 0};
    p->descText = ui::MakeLabel(scene, p, "DescText", "", 34, ui::kInk, eng::TextStyle::Plain, {700, 110});
    p->descText->wrap = true;
    p->descText->owner->localPosition = {0, -215, 0};
    auto ok = ui::MakeButton(scene, p, "OkBtn", {280, 100}, eng::Color::FromBytes(0x7c, 0xc8, 0x4a),
                             "ui/button_green", nullptr, " ", 44);
    ok.object->localPosition = {0, -320, 0};
    p->okText = ok.label;
    p->SetCloseButton(ok.button);
    p->SetActive(false);
    // OnEnable fills titleText and okText only on an armed panel, so arming comes last, once both
    // labels exist.
    p->Arm();
    return p;
}

// Splits the kind into element and rarity, fills the pictures and texts, grants and saves the
// card, and only then asks to show the panel. Each call with a cat card grants another copy when a
// game manager exists, so call it once per announcement.
void NewCatPanel::SetInfo(int kind) {
    // Any other id leaves the panel and the player's cards untouched. The check has to come before
    // element is used as an index into kElementNames, which has no range check of its own.
    if (!CardRules::IsCatCard(kind)) return;
    id = kind;
    GameManager* gm = GameManager::Instance;
    eng::Scene& scene = GetScene();
    // Kinds run in blocks of four per element: kind 13 gives element 3 and rarity 1.
    const int element = kind / 4, rarity = kind % 4;
    const eng::Color rarityColor = gm && rarity < static_cast<int>(gm->rarityColors.size())
                                       ? gm->rarityColors[rarity]
                                       : eng::Color::White();
    // This colour table is indexed by the one-based type, hence the shift: element 3 reads entry
    // 4. White stands in without a manager or when the table is too short.
    const eng::Color typeColor = gm && element + 1 < static_cast<int>(gm->typeColors.size())
                                     ? gm->typeColors[element + 1]
                                     : eng::Color::White();
    ui::SetPicture(scene, *catImage, "cat/" + std::to_string(kind), typeColor, eng::Shape::Circle);
    ui::SetPicture(scene, *outlineImage, std::string("card/outline/") + kElementNames[element], typeColor,
                   eng::Shape::RoundedRect);
    ui::SetPicture(scene, *rarityImage, "icon/rarity/" + std::to_string(rarity), rarityColor, eng::Shape::Circle);
    ui::SetPicture(scene, *elementImage, std::string("icon/element/") + kElementNames[element], typeColor,
                   eng::Shape::Circle);
    rarityText->color = rarityColor;
    if (auto* tm = TextManager::Instance) {
        nameText->SetText(tm->GetCat(kind));
        // Each pair of kinds of an element shares its description row.
        descText->SetText(tm->GetUpgrade(38 + kind / 2));
        rarityText->SetText(tm->GetRarity(rarity));
    }
    if (gm) {
        // Granted and saved before the panel is shown, so the copy counts even while the
        // announcement still waits for a box.
        CardRules::Grant(gm->myInfo, kind, 1);
        gm->SaveMyInfo();
    }
    ShowWhenBoxesAreOpen();
}

void NewCatPanel::ShowWhenBoxesAreOpen() {
    // A box on the box screen (a boss box not yet tapped) comes first: the announcement waits for it
    // to close rather than covering it.
    GameManager* gm = GameManager::Instance;
    if (gm && gm->collection().boxScreenShowing && gm->collection().boxScreenShowing()) {
        // Asks again every 0.2 s of real time until no box shows. The delay is linked to the panel
        // because the callback captures it.
        GetScene().tweens().DelayedCall(0.2f, [this] { ShowWhenBoxesAreOpen(); }, true).Link(this);
        return;
    }
    SetActive(true);
}

// The fixed texts are read anew on each showing; those that depend on the kind are set in SetInfo.
void NewCatPanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    if (auto* tm = TextManager::Instance) {
        titleText->SetText(tm->GetTutorial(0));
        okText->SetText(tm->GetShop(0));
    }
}

// The summon button's pieces and placement.
#include "game/board/SummonButton.h"

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/combat/ElementArt.h"
#include "game/ui/SceneServices.h"
#include "game/board/Board.h"
#include "game/ui/UiKit.h"

// Builds the summon button from child images and labels when it wakes, and later refreshes the
// grade shown on it. Awake keeps the pieces that change afterwards (price, grade, ring, shade,
// highlight) in members, while the paw, coin and badge stay local because nothing here touches
// them again. A press goes straight to Board::MakeBtnClick, which decides by itself whether a
// summon happens. ShowGrade tests its pointers, so calling it before Awake changes nothing.
void SummonButton::Awake() {
    eng::Scene& scene = GetScene();
    image = Add<eng::Image>();
    image->picture = "ui/summon";
    image->shape = eng::Shape::RoundedRect;
    image->cornerRadius = 0.3f;
    image->size = {kSize, kSize};
    // White leaves the picture's own colours untouched; without art the amber colours the plain
    // rounded square instead.
    image->color = SceneServices::ArtAvailable() ? eng::Color::White() : eng::Color::FromBytes(255, 196, 61);
    button = Add<eng::Button>();
    // The summon plays its own sound (or none when it cannot be paid), not the button sound.
    button->AddListener([this] { board_.MakeBtnClick(); });

    gradeRing = ui::MakeImage(scene, this, "GradeRing", {112, 112}, eng::Color::White(), "", eng::Shape::Circle)
                    ->Get<eng::Image>();
    gradeRing->owner->localPosition = {0, 30, 0};
    gradeRing->raycastTarget = false;
    // Stays hidden until ShowGrade gets a picture name for the current grade.
    gradeRing->owner->SetActive(false);
    auto* paw = ui::MakeImage(scene, this, "Paw", {86, 86}, eng::Color::FromBytes(255, 255, 255, 230),
                              "cat/0", eng::Shape::Circle);
    paw->localPosition = {0, 30, 0};
    paw->Get<eng::Image>()->raycastTarget = false;
    auto* coin = ui::MakeImage(scene, this, "CashIcon", {38, 38}, eng::Color::FromBytes(255, 221, 87),
                               "icon/cash", eng::Shape::Circle);
    coin->localPosition = {-50, -52, 0};
    coin->Get<eng::Image>()->raycastTarget = false;
    priceText =
        ui::MakeLabel(scene, this, "Price", "4", 40, eng::Color::White(), eng::TextStyle::Outline, {130, 50});
    priceText->owner->localPosition = {16, -52, 0};
    priceText->outlineColor = ui::kInk;
    gradeText =
        ui::MakeLabel(scene, this, "Grade", "1", 34, eng::Color::White(), eng::TextStyle::Outline, {60, 46});
    gradeText->owner->localPosition = {62, 66, 0};
    gradeText->outlineColor = ui::kInk;
    auto* badge = ui::MakeImage(scene, this, "GradeBadge", {54, 54}, eng::Color::FromBytes(124, 90, 201), "",
                                eng::Shape::Circle);
    badge->localPosition = {62, 66, 0};
    badge->Get<eng::Image>()->raycastTarget = false;
    // The badge is created after the number and would cover it; taking over the number's sibling
    // index puts it beneath.
    badge->SetSiblingIndex(gradeText->owner->GetSiblingIndex());  // under the grade number

    // The shade while cash is short covers exactly the round button of the picture (its disc is 0.91 of
    // the picture across, a little below the middle), not the square around it.
    const bool round = SceneServices::ArtAvailable();
    // With kSize 190 the round shade is 172.9 units across, and the shift below lowers it by about
    // 4.4.
    mask = ui::MakeImage(scene, this, "Mask", round ? eng::Vec2{kSize * 0.91f, kSize * 0.91f} : eng::Vec2{kSize, kSize},
                         eng::Color(0.15f, 0.15f, 0.2f, 0.55f), "", round ? eng::Shape::Circle : eng::Shape::RoundedRect);
    // The shade is only a picture: a tap still reaches the button, and MakeBtnClick checks the
    // cash and the lesson's hold itself.
    mask->Get<eng::Image>()->raycastTarget = false;
    mask->Get<eng::Image>()->cornerRadius = 0.3f;
    if (round) mask->localPosition = {0, -kSize * 0.023f, 0};
    mask->SetActive(false);
    highlight = ui::MakeImage(scene, this, "Highlight", {kSize + 30, kSize + 30},
                              eng::Color(1, 1, 0.6f, 0.6f), "slot/outline", eng::Shape::RoundedRect);
    highlight->Get<eng::Image>()->raycastTarget = false;
    highlight->SetActive(false);
}

void SummonButton::ShowGrade(int grade) {
    if (gradeText) gradeText->SetText(std::to_string(grade));
    if (!gradeRing) return;
    // An empty name means the grade has no ring, which also hides one left from an earlier grade.
    const std::string ring = GradeMarkPicture(grade);
    gradeRing->owner->SetActive(!ring.empty());
    if (!ring.empty())
        ui::SetPicture(GetScene(), *gradeRing, ring, eng::Color::FromBytes(255, 230, 150), eng::Shape::Circle);
}

// Selling copies, the diamond level-up confirmation and the level-up result.
#include "game/collection/LevelUpPanels.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/collection/CardDescPanel.h"
#include "game/collection/CardRules.h"
#include "game/collection/CatPanel.h"
#include "game/collection/CollectionKit.h"
#include "game/core/GameManager.h"
#include "game/core/SafeMath.h"
#include "game/localisation/TextManager.h"
#include "game/ui/UiKit.h"

using collectionkit::kGreen;
using collectionkit::kRed;
using collectionkit::kYellow;
using collectionkit::Play;

namespace {

// Builds and runs three pop-ups of the collection: selling spare copies, confirming a level-up
// paid with diamonds, and showing the level reached. Each Make builds the widgets, hides the panel
// and only then arms it; a later SetInfo or Show fills it and makes it active. The sell panel
// derives count and price from its slider every frame and changes the player's data through
// CardRules::Sell. The diamond panel changes nothing itself and passes its confirmation to
// CatPanel.
const eng::Color kDiamondBlue = eng::Color::FromBytes(0x5c, 0xc8, 0xf5);

// Can be null, so the callers here test it before asking for a text and otherwise leave the label
// as it was.
TextManager* TM() { return TextManager::Instance; }

// A money figure: an icon and a number.
eng::Label* Money(eng::Scene& scene, eng::Object* parent, const std::string& name, eng::Vec2 pos, bool star) {
    auto* icon = ui::MakeImage(scene, parent, name + "Icon", {54, 54}, star ? kYellow : kDiamondBlue,
                               star ? "icon/star" : "icon/dia", eng::Shape::Circle);
    // Icon and number are placed around pos: for x = 130 the icon sits at 60 and the number at
    // 170.
    icon->localPosition = {pos.x - 70, pos.y, 0};
    icon->Get<eng::Image>()->raycastTarget = false;
    auto* label = ui::MakeLabel(scene, parent, name, "0", 40, ui::kInk, eng::TextStyle::Plain, {160, 56});
    label->alignment = eng::TextAlign::Left;
    label->owner->localPosition = {pos.x + 40, pos.y, 0};
    return label;
}

}  // namespace

// ---- selling

SellPanel* SellPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<SellPanel>("SellPanel", parent ? parent : scene.CanvasRoot());
    ui::PanelFrame(scene, p, {760, 640});
    p->itemImage = ui::MakeImage(scene, p, "ItemImage", {170, 170}, eng::Color::White())->Get<eng::Image>();
    p->itemImage->owner->localPosition = {0, 160, 0};
    p->itemImage->raycastTarget = false;
    p->nameText = ui::MakeLabel(scene, p, "NameText", "", 40, ui::kInk, eng::TextStyle::Plain, {600, 56});
    p->nameText->owner->localPosition = {0, 45, 0};
    p->slider = ui::MakeSlider(scene, p, "Scrollbar", {380, 44});
    p->slider.object->localPosition = {0, -40, 0};
    // Keeps value in step while the player drags; the panel owns the slider's parent object, so p
    // is the panel the slider sits on.
    p->slider.slider->onValueChanged.push_back([p](float v) { p->value = v; });
    auto minus = ui::MakeButton(scene, p, "MinusBtn", {80, 80}, kRed, "ui/button_red", [p] { p->MinusBtnClick(); },
                                "-", 48, eng::Shape::Circle);
    minus.object->localPosition = {-270, -40, 0};
    auto plus = ui::MakeButton(scene, p, "PlusBtn", {80, 80}, kGreen, "ui/button_green", [p] { p->PlusBtnClick(); },
                               "+", 48, eng::Shape::Circle);
    plus.object->localPosition = {270, -40, 0};
    p->cntText = ui::MakeLabel(scene, p, "CntText", "X0", 40, ui::kInk, eng::TextStyle::Plain, {200, 56});
    p->cntText->owner->localPosition = {-130, -130, 0};
    p->priceText = Money(scene, p, "PriceText", {130, -130}, true);
    auto sell = ui::MakeButton(scene, p, "SellBtn", {320, 100}, kGreen, "ui/button_green", [p] { p->SellBtnClick(); },
                               " ", 36);
    sell.object->localPosition = {0, -230, 0};
    // The button is made with a blank label because its text is only looked up when a card is
    // shown.
    p->sellText = sell.label;
    ui::MakeCloseButton(scene, p, {350, 290}, 84);
    p->SetActive(false);
    p->Arm();
    return p;
}

// Asked afresh on each use, so the result follows a sale at once. No card counts as nothing to
// sell.
int SellPanel::Sellable() const { return data ? CardRules::SellableCopies(*data) : 0; }

// Sets the field and the visible slider together. Update reads the slider back each frame, so
// changing value alone would be undone on the next one.
void SellPanel::SetValue(float v) {
    value = std::clamp(v, 0.0f, 1.0f);
    ui::ShowSliderValue(slider, value);
}

void SellPanel::SetInfo(CardDescPanel* desc, CardData* card, const std::string& picture, const std::string& name) {
    descPanel = desc;
    data = card;
    // Without a card the panel is not opened, and the cleared data also makes Update and the sell
    // button do nothing.
    if (!data) return;
    ui::SetPicture(GetScene(), *itemImage, picture, kYellow, eng::Shape::RoundedRect);
    nameText->SetText(name);
    SetValue(0);
    // Taken once per opening; Update multiplies it by the chosen count.
    unitPrice = CardRules::SellUnitPrice(*data);
    if (TM()) sellText->SetText(TM()->GetUpgrade(13));
    SetActive(true);
}

void SellPanel::Update() {
    Panel::Update();
    if (!data) return;
    // The slider decides, and count and price follow from it: three copies at a unit price of 20
    // show "X3" and 60.
    value = slider.slider->GetValue();
    cnt = CardRules::SliderCount(value, Sellable());
    cntText->SetText("X" + std::to_string(cnt));
    price = SafeMath::Mul(cnt, unitPrice);
    priceText->SetText(std::to_string(price));
}

void SellPanel::MinusBtnClick() {
    Play("Button");
    const int n = Sellable();
    // Zero copies would make the step below a division by zero, so the slider just returns to the
    // left end.
    if (n <= 0) return SetValue(0);
    const float step = 1.0f / n;
    // One step is one copy: with 4 copies it is 0.25, so 0.75 goes to 0.5. From a count of 1 the
    // slider is set to exactly 0, leaving no rounding remainder behind.
    if (cnt != 1 && value - step >= 0)
        SetValue(value - step);
    else
        SetValue(0);
}

void SellPanel::PlusBtnClick() {
    Play("Button");
    const int n = Sellable();
    if (n <= 0) return SetValue(0);
    const float step = 1.0f / n;
    // The last copy is reached by setting exactly 1 rather than by adding: with 4 copies and a
    // count of 3, the sum of rounded steps could fall just short of the end. The second test sends
    // any sum that reaches the end to 1 as well.
    if (cnt + 1 != n && value + step <= 0.99999999999998)
        SetValue(value + step);
    else
        SetValue(1);
}

void SellPanel::SellBtnClick() {
    Play("Button");
    GameManager* gm = GameManager::Instance;
    if (!gm || !data) return;
    // Counted again from the slider, since it may have moved after the last Update, and the sale
    // must match where it stands now.
    cnt = CardRules::SliderCount(slider.slider->GetValue(), Sellable());
    // Everything inside depends on the sale having gone through. On false nothing is saved and the
    // panel stays open with the slider where it was.
    if (CardRules::Sell(gm->myInfo, data->cardID, cnt)) {
        if (catPanel) catPanel->IncreaseMoney(0);
        SetValue(0);
        if (descPanel) {
            // The description panel still shows the card as it was before the sale, so its
            // information and costs are refreshed before this panel closes.
            descPanel->SetInfo();
            descPanel->SetCost();
        }
        gm->SaveMyInfo();
        Close();
    }
    // Runs after a refused sale too, so the sell button is brought up to date either way.
    if (descPanel) descPanel->ShowSellBtn();
}

// ---- the diamond level-up

DiaLevelupPanel* DiaLevelupPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<DiaLevelupPanel>("DiaLevelupPanel", parent ? parent : scene.CanvasRoot());
    ui::PanelFrame(scene, p, {760, 560});
    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 46, ui::kInk, eng::TextStyle::Plain, {600, 64});
    p->titleText->owner->localPosition = {0, 205, 0};
    p->descText = ui::MakeLabel(scene, p, "DescText", "", 34, ui::kInk, eng::TextStyle::Plain, {640, 110});
    p->descText->wrap = true;
    p->descText->owner->localPosition = {0, 90, 0};
    p->starCostText = Money(scene, p, "StarCostText", {-130, -20}, true);
    p->diaCostText = Money(scene, p, "DiaCostText", {170, -20}, false);
    auto ok = ui::MakeButton(scene, p, "OkBtn", {300, 100}, kGreen, "ui/button_green",
                             [p] {
                                 // Reads catPanel at the click, not when the button is built, so
                                 // it may be assigned after Make. While it is null the button does
                                 // nothing.
                                 if (p->catPanel) p->catPanel->DiaLevelUpBtnClick();
                             },
                             " ", 38);
    ok.object->localPosition = {0, -170, 0};
    p->okText = ok.label;
    ui::MakeCloseButton(scene, p, {350, 250}, 84);
    p->SetActive(false);
    p->Arm();
    return p;
}

void DiaLevelupPanel::Show(CardDescPanel* desc) {
    descPanel = desc;
    // The costs are copied as text at this moment and do not follow later changes. Without a
    // description panel the old figures stay, but the panel still opens.
    if (desc) {
        starCostText->SetText(std::to_string(desc->starCost));
        diaCostText->SetText(std::to_string(desc->diaCost));
    }
    SetActive(true);
}

void DiaLevelupPanel::OnEnable() {
    Panel::OnEnable();
    // An enable before Arm stops here. After that, the texts are looked up anew at each opening
    // rather than once in Make.
    if (!IsArmed() || !TM()) return;
    titleText->SetText(TM()->GetUpgrade(50));
    descText->SetText(TM()->GetShop(32));
    okText->SetText(TM()->GetShop(0));
}

// ---- the level-up result

LevelupResultPanel* LevelupResultPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<LevelupResultPanel>("LevelupResultPanel", parent ? parent : scene.CanvasRoot());
    ui::PanelFrame(scene, p, {620, 620}, false);  // the result has no title
    p->lightImage = ui::MakeImage(scene, p, "Light", {520, 520}, eng::Color::FromBytes(0xff, 0xe0, 0x80, 0xb0),
                                  "ui/light", eng::Shape::Circle)
                        ->Get<eng::Image>();
    p->lightImage->owner->localPosition = {0, 60, 0};
    p->lightImage->raycastTarget = false;
    p->itemImage = ui::MakeImage(scene, p, "ItemImage", {240, 240}, eng::Color::White())->Get<eng::Image>();
    p->itemImage->owner->localPosition = {0, 70, 0};
    p->itemImage->raycastTarget = false;
    p->levelText = ui::MakeLabel(scene, p, "LevelText", "", 56, eng::Color::White(), eng::TextStyle::Outline,
                                 {400, 70});
    p->levelText->outlineColor = ui::kInk;
    p->levelText->owner->localPosition = {0, -115, 0};
    auto ok = ui::MakeButton(scene, p, "OkBtn", {260, 96}, kGreen, "ui/button_green", nullptr, " ", 38);
    ok.object->localPosition = {0, -225, 0};
    p->okText = ok.label;
    // OK has no handler of its own (nullptr above); it works by being registered as the panel's
    // close button.
    p->SetCloseButton(ok.button);
    // Hidden before Arm, so the OnDisable this may cause returns at its IsArmed check and leaves
    // the light's tweens alone.
    p->SetActive(false);
    p->Arm();
    return p;
}

void LevelupResultPanel::SetInfo(const std::string& picture, int level) {
    // Picture and level are set before the panel is shown, so it never appears with the previous
    // card's result.
    ui::SetPicture(GetScene(), *itemImage, picture, kYellow, eng::Shape::RoundedRect);
    levelText->SetText("LV." + std::to_string(level));
    SetActive(true);
}

void LevelupResultPanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    if (TM()) okText->SetText(TM()->GetShop(0));
    // Relative and incremental, so each 0.2 second loop adds rotStep to where the last one ended
    // and the light keeps turning. A step of 10 degrees would give 50 degrees a second. The loop
    // count of -1 means it does not end by itself.
    GetScene().tweens().Rotate(lightImage->owner, rotStep, 0.2f).Relative().Loops(-1, eng::LoopType::Incremental);
}

void LevelupResultPanel::OnDisable() {
    Panel::OnDisable();
    if (!IsArmed()) return;
    // Ends the endless turn begun in OnEnable; otherwise each new opening would add another
    // rotation to the same object.
    GetScene().tweens().KillTweens(lightImage->owner);
}

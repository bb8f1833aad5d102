// The card description panel.
#include "game/collection/CardDescPanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/board/Board.h"
#include "game/collection/CatChangePanel.h"
#include "game/collection/CatPanel.h"
#include "game/collection/Collection.h"
#include "game/collection/CollectionKit.h"
#include "game/collection/LevelUpPanels.h"
#include "game/combat/ElementArt.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/ui/UiKit.h"

using collectionkit::kElementNames;
using collectionkit::kGreen;
using collectionkit::kRed;
using collectionkit::kYellow;
using collectionkit::Play;

namespace {

// Builds and drives a panel that shows one card and lets the player level it up, sell it or deploy
// it. Make builds the hidden widget tree once, with both the cat block and the upgrade value
// block, so either instance has its widget pointers filled. Showing the panel runs OnEnable, which
// redraws from id and nothave, so both must be set before that. SetInfo looks up the data pointer
// that the price, button and level-up code then reads. Both level-up clicks take payment through
// CardRules and end in LevelUp, which applies the level, redraws and saves.
const eng::Color kRowColor = eng::Color::FromBytes(0xee, 0xe4, 0xd6);
const eng::Color kUseBlue = eng::Color::FromBytes(0x5c, 0xa8, 0xf5);

// Without a text manager the result is an empty string, so callers need no check of their own.
std::string Upgrade(int row) { return TextManager::Instance ? TextManager::Instance->GetUpgrade(row) : ""; }

// A stat row: outline, caption on the left, value on the right.
eng::Image* StatRow(eng::Scene& scene, eng::Object* parent, const std::string& name, float y, eng::Label*& caption,
                    eng::Label*& value) {
    auto* row = ui::MakeImage(scene, parent, name, {560, 62}, kRowColor, "", eng::Shape::RoundedRect);
    row->localPosition = {0, y, 0};
    auto* img = row->Get<eng::Image>();
    img->raycastTarget = false;
    img->cornerRadius = 0.4f;
    // Caption and value start empty and go back through the reference parameters; OnEnable and
    // SetInfo write the texts later.
    caption = ui::MakeLabel(scene, row, name + "Caption", "", 26, ui::kInk, eng::TextStyle::Plain, {330, 56});
    caption->alignment = eng::TextAlign::Left;
    caption->owner->localPosition = {-100, 0, 0};
    value = ui::MakeLabel(scene, row, name + "Value", "", 32, ui::kInk, eng::TextStyle::Plain, {200, 56});
    value->alignment = eng::TextAlign::Right;
    value->owner->localPosition = {160, 0, 0};
    return img;
}

// At most two decimals, with trailing zeros cut: 1.50 shows as "1.5" and 2.00 as "2".
std::string Number(float v) { return CardRules::FormatDecimals(v, 2); }

}  // namespace

CardDescPanel* CardDescPanel::Make(eng::Scene& scene, eng::Object* parent, bool forUpgrades,
                                   std::function<void(int)> showWarning) {
    // A null parent puts the panel directly under the scene's canvas root.
    auto* p = scene.Create<CardDescPanel>(forUpgrades ? "ItemDescPanel" : "CardDescPanel",
                                          parent ? parent : scene.CanvasRoot());
    p->forUpgrades = forUpgrades;
    p->showWarning = std::move(showWarning);
    ui::PanelFrame(scene, p, {1240, 800}, true, 0.08f);

    // Left: the card, its level and copies.
    auto* card = scene.Create<eng::Object>("Card", p);
    card->localPosition = {-320, 40, 0};
    // The pictures given while building are placeholders; SetInfo swaps in those of the card
    // shown.
    p->outLineImage =
        ui::MakeImage(scene, card, "OutLine", {300, 375}, eng::Color::White(), "card/outline/fire")->Get<eng::Image>();
    p->outLineImage->raycastTarget = false;
    p->itemImage = ui::MakeImage(scene, card, "ItemImage", {240, 240}, eng::Color::White(), "cat/0")->Get<eng::Image>();
    p->itemImage->owner->localPosition = {0, 30, 0};
    p->itemImage->raycastTarget = false;
    p->rarityImage = ui::MakeImage(scene, card, "RarityImage", {72, 72}, eng::Color::White(), "icon/rarity/0",
                                   eng::Shape::Circle)
                         ->Get<eng::Image>();
    p->rarityImage->owner->localPosition = {-115, 150, 0};
    p->rarityImage->raycastTarget = false;
    p->elementMark = ui::MakeImage(scene, card, "ElementMark", {76, 76}, eng::Color::White(), ElementMarkPicture(1),
                                   eng::Shape::Circle)
                         ->Get<eng::Image>();
    p->elementMark->owner->localPosition = {112, 150, 0};
    p->elementMark->raycastTarget = false;
    p->levelText = ui::MakeLabel(scene, card, "LevelText", "LV.1", 40, eng::Color::White(), eng::TextStyle::Outline,
                                 {240, 56});
    p->levelText->outlineColor = ui::kInk;
    p->levelText->owner->localPosition = {0, -120, 0};
    p->nameText = ui::MakeLabel(scene, p, "NameText", "", 44, ui::kInk, eng::TextStyle::Plain, {460, 64});
    p->nameText->owner->localPosition = {-320, 315, 0};
    p->rarityText = ui::MakeLabel(scene, p, "RarityText", "", 30, eng::Color::White(), eng::TextStyle::Outline,
                                  {300, 44});
    p->rarityText->outlineColor = ui::kInk;
    p->rarityText->owner->localPosition = {-320, 268, 0};
    auto* bar = ui::MakeImage(scene, p, "ProgressBack", {320, 44}, eng::Color::FromBytes(0xd8, 0xcc, 0xbd),
                              "ui/slider_back");
    bar->localPosition = {-320, -195, 0};
    bar->Get<eng::Image>()->raycastTarget = false;
    p->progressImage = ui::MakeImage(scene, bar, "Progress", {320, 44}, kGreen, "ui/slider_fill")->Get<eng::Image>();
    // ShowLevelBlock drives this bar through fillAmount, from 0 for empty to 1 for full.
    p->progressImage->fillMethod = eng::FillMethod::Horizontal;
    p->progressImage->raycastTarget = false;
    p->progressText = ui::MakeLabel(scene, bar, "ProgressText", "", 30, eng::Color::White(), eng::TextStyle::Outline,
                                    {300, 44});
    p->progressText->outlineColor = ui::kInk;
    p->upArrowImage = ui::MakeImage(scene, bar, "UpArrow", {54, 54}, kGreen, "ui/arrow_up");
    p->upArrowImage->localPosition = {-190, 0, 0};
    p->upArrowImage->Get<eng::Image>()->raycastTarget = false;
    p->maxlevelObj = ui::MakeImage(scene, p, "MaxLevel", {200, 56}, kYellow, "", eng::Shape::RoundedRect);
    p->maxlevelObj->localPosition = {-320, -260, 0};
    p->maxlevelObj->Get<eng::Image>()->raycastTarget = false;
    auto* maxText = ui::MakeLabel(scene, p->maxlevelObj, "MaxText", "Max", 34, ui::kInk);
    (void)maxText;

    // Right: the stats (cat cards) or the value (upgrade cards), and the description.
    p->catCase = scene.Create<eng::Object>("CatCase", p);
    p->catCase->localPosition = {270, 0, 0};
    // The order of this array matters: SetInfo highlights by index, 0 for damage and 3 and 4 for
    // the skills.
    p->descOutLineImages[0] = StatRow(scene, p->catCase, "Damage", 215, p->damageCaption, p->damageText);
    p->descOutLineImages[1] = StatRow(scene, p->catCase, "Speed", 145, p->speedCaption, p->speedText);
    p->descOutLineImages[2] = StatRow(scene, p->catCase, "Range", 75, p->rangeCaption, p->rangeText);
    // The captions of the two skill rows differ from card to card, so SetInfo writes them, while
    // OnEnable sets the three fixed captions above.
    p->descOutLineImages[3] = StatRow(scene, p->catCase, "Skill", 5, p->skillText, p->skillValueText);
    p->descOutLineImages[4] = StatRow(scene, p->catCase, "Skill2", -65, p->skill2Text, p->skillValue2Text);
    p->skill2Obj = p->descOutLineImages[4]->owner;
    p->percentObj = scene.Create<eng::Object>("PercentFrame", p);
    p->percentObj->localPosition = {270, 215, 0};
    eng::Image* valueRow = StatRow(scene, p->percentObj, "Value", 0, p->percentCaption, p->percentText);
    // Slot 0 now points at the value row, so the highlight for a possible level-up lands there.
    // The other slots still hold the hidden cat rows, which keeps them non-null.
    if (forUpgrades) p->descOutLineImages[0] = valueRow;
    p->descText = ui::MakeLabel(scene, p, "DescText", "", 30, ui::kInk, eng::TextStyle::Plain, {560, 100});
    p->descText->wrap = true;
    p->descText->owner->localPosition = {270, -142, 0};

    // Bottom right: the level-up button with its price, sell and use.
    auto up = ui::MakeButton(scene, p, "LevelUpBtn", {300, 110}, kGreen, "ui/button_green",
                             [p] { p->LevelUpBtnClick(); }, " ", 36);
    up.object->localPosition = {400, -300, 0};
    up.label->owner->localPosition = {0, 22, 0};
    p->levelUpBtn = up.button;
    p->levelUpText = up.label;
    p->starCostText = ui::MakeLabel(scene, up.object, "StarCost", "", 32, eng::Color::White(), eng::TextStyle::Outline,
                                    {200, 44});
    p->starCostText->outlineColor = ui::kInk;
    p->starCostText->owner->localPosition = {20, -24, 0};
    auto* starIcon = ui::MakeImage(scene, up.object, "StarIcon", {40, 40}, kYellow, "icon/star", eng::Shape::Circle);
    starIcon->localPosition = {-70, -24, 0};
    starIcon->Get<eng::Image>()->raycastTarget = false;
    // Builds one red badge with an icon and a number on the level-up button and hands both widgets
    // back through references. SetCost decides whether it shows and where it sits.
    auto shortLabel = [&](const char* name, const char* icon, eng::Color color, eng::Object*& obj,
                          eng::Label*& text) {
        obj = ui::MakeImage(scene, up.object, name, {120, 48}, kRed, "", eng::Shape::RoundedRect);
        obj->Get<eng::Image>()->raycastTarget = false;
        obj->Get<eng::Image>()->cornerRadius = 0.5f;
        auto* ic = ui::MakeImage(scene, obj, std::string(name) + "Icon", {36, 36}, color, icon, eng::Shape::Circle);
        ic->localPosition = {-36, 0, 0};
        ic->Get<eng::Image>()->raycastTarget = false;
        text = ui::MakeLabel(scene, obj, std::string(name) + "Text", "0", 28, eng::Color::White(),
                             eng::TextStyle::Outline, {80, 44});
        text->outlineColor = ui::kInk;
        text->owner->localPosition = {18, 0, 0};
    };
    shortLabel("NotEnoughStar", "icon/star", kYellow, p->notEnoughStarObj, p->notEnoughStarText);
    // The copies short show a card, not a tick (which would read as "done").
    shortLabel("NotEnoughCard", "ui/collection", eng::Color::White(), p->notEnoughCardObj, p->notEnoughCardText);
    p->diaCostText = ui::MakeLabel(scene, p, "DiaCost", "", 1, ui::kInk);  // shown on the diamond panel
    // This label stays inactive here; SetCost still keeps its text up to date.
    p->diaCostText->owner->SetActive(false);

    auto sell = ui::MakeButton(scene, p, "SellBtn", {220, 90}, kRed, "ui/button_red", [p] { p->SellBtnClick(); },
                               " ", 34);
    sell.object->localPosition = {140, -300, 0};
    p->sellBtn = sell.button;
    p->sellText = sell.label;
    auto use = ui::MakeButton(scene, p, "UseBtn", {220, 90}, kUseBlue, "ui/button", [p] { p->UseBtnClick(); }, " ",
                              34);
    use.object->localPosition = {-100, -300, 0};
    p->useBtn = use.button;
    p->useText = use.label;
    // The mark sits exactly where the use button does, so at most one of the two may be active;
    // CheckUseBtn keeps to that.
    p->alreadyUseObj = ui::MakeImage(scene, p, "AlreadyUse", {220, 70}, kUseBlue, "", eng::Shape::RoundedRect);
    p->alreadyUseObj->localPosition = {-100, -300, 0};
    p->alreadyUseObj->Get<eng::Image>()->raycastTarget = false;
    p->alreadyUseText = ui::MakeLabel(scene, p->alreadyUseObj, "AlreadyUseText", "", 32, eng::Color::White(),
                                      eng::TextStyle::Outline, {210, 60});
    p->alreadyUseText->outlineColor = ui::kInk;

    ui::MakeCloseButton(scene, p, {580, 360});

    // Hides the half of the tree this instance never uses. For upgrade cards, SetInfo and
    // CheckUseBtn do not switch the use button or the in-use mark back on.
    if (forUpgrades) {
        p->catCase->SetActive(false);
        p->useBtn->owner->SetActive(false);
        p->alreadyUseObj->SetActive(false);
        p->rarityImage->owner->SetActive(false);
        p->rarityText->owner->SetActive(false);
    } else {
        p->percentObj->SetActive(false);
    }
    // Hidden before it is armed: OnEnable and OnDisable stop early while the panel is unarmed, so
    // nothing is redrawn or closed during construction.
    p->SetActive(false);
    p->Arm();
    return p;
}

// Refreshes everything each time the panel is shown. Texts are fetched again here, not kept from
// Make.
void CardDescPanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    for (eng::Image* row : descOutLineImages)
        if (row) row->color = kRowColor;
    damageCaption->SetText(Upgrade(17));
    speedCaption->SetText(Upgrade(18));
    rangeCaption->SetText(Upgrade(19));
    sellText->SetText(Upgrade(12));
    levelUpText->SetText(Upgrade(11));
    useText->SetText(Upgrade(27));
    alreadyUseText->SetText(Upgrade(28));
    upArrowImage->SetActive(false);
    // SetInfo has to come first, because it sets data, and SetCost, CheckUseBtn and ShowSellBtn
    // all read it.
    SetInfo();
    SetCost();
    CheckUseBtn();
    ShowSellBtn();
    StartRoutine(ArrowCor());
}

// Shows the arrow 0.3 seconds after opening. The card is read after the wait, so the test uses its
// state at that moment. With 5 of 5 copies and a level left the arrow appears; with no copies it
// stays hidden even if none are needed. The other methods here only hide the arrow.
eng::Routine CardDescPanel::ArrowCor() {
    co_await eng::WaitSeconds(0.3);
    if (data) upArrowImage->SetActive(data->curCnt > 0 && data->curCnt >= data->maxCnt && CardRules::CanLevel(*data));
}

// Closes the swap, diamond and sell panels along with this one, since they work on the card shown
// here. Each link may be null.
void CardDescPanel::OnDisable() {
    Panel::OnDisable();
    if (!IsArmed()) return;
    if (catPanel) {
        if (catPanel->catChangePanel) catPanel->catChangePanel->SetActive(false);
        if (catPanel->diaLevelupPanel) catPanel->diaLevelupPanel->SetActive(false);
        if (catPanel->sellPanel) catPanel->sellPanel->SetActive(false);
    }
    upArrowImage->SetActive(false);
}

// Needs a non-null data; SetInfo checks that before calling.
void CardDescPanel::ShowLevelBlock() {
    levelText->SetText("LV." + std::to_string(data->level));
    if (CardRules::CanLevel(*data)) {
        maxlevelObj->SetActive(false);
        levelUpBtn->owner->SetActive(!nothave);
        progressText->SetText(std::to_string(data->curCnt) + "/" + std::to_string(data->maxCnt));
        // The cast makes this a float division: 3 of 5 copies fill 0.6, and 7 of 5 are clamped to
        // 1. A need of zero counts as full, which avoids dividing by zero.
        progressImage->fillAmount =
            data->maxCnt > 0 ? std::clamp(static_cast<float>(data->curCnt) / data->maxCnt, 0.0f, 1.0f) : 1.0f;
    } else {
        // At the level cap there is nothing left to buy, so the button and arrow go and the copy
        // count gives way to "Max".
        maxlevelObj->SetActive(true);
        levelUpBtn->owner->SetActive(false);
        upArrowImage->SetActive(false);
        progressText->SetText("Max");
        progressImage->fillAmount = 1;
    }
}

void CardDescPanel::SetInfo() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // Looked up again on each call, so a changed id takes effect here. An id without a card leaves
    // data null, and the methods that need it then do nothing.
    data = gm->collection().GetCardData(id);
    if (!data) return;
    eng::Scene& scene = GetScene();
    TextManager* tm = TextManager::Instance;
    const bool cat = CardRules::IsCatCard(id);
    // Cat ids run in blocks of four per element, so id 13 is element 3. Upgrade cards use 0 only
    // as a filler.
    const int element = cat ? id / 4 : 0;
    // The colour list is offset by one, so element 3 takes entry 4. A list that is too short, or
    // an upgrade card, falls back to yellow.
    const eng::Color typeColor =
        cat && element + 1 < static_cast<int>(gm->typeColors.size()) ? gm->typeColors[element + 1] : kYellow;
    // Upgrade cards start at id 24 and their pictures at 0, so card 26 uses "card/upgrade/2".
    ui::SetPicture(scene, *itemImage, cat ? "cat/" + std::to_string(id) : "card/upgrade/" + std::to_string(id - 24),
                   typeColor, eng::Shape::RoundedRect);
    // The tint is reset before the dimming below. Otherwise each refresh of a card not owned would
    // multiply it again, 0.45 and then about 0.2.
    itemImage->color = eng::Color::White().WithAlpha(1);
    if (!ui::HasArt(scene)) itemImage->color = typeColor;
    // Comes last so that it darkens whichever tint was chosen, white or the type colour, and
    // leaves alpha alone.
    if (nothave) itemImage->color = itemImage->color * eng::Color{0.45f, 0.45f, 0.45f, 1};
    ui::SetPicture(scene, *outLineImage,
                   cat ? std::string("card/outline/") + kElementNames[element] : std::string("card/frame/0"), typeColor,
                   eng::Shape::RoundedRect);
    elementMark->owner->SetActive(cat);
    if (cat) ui::SetPicture(scene, *elementMark, ElementMarkPicture(element + 1), typeColor, eng::Shape::Circle);
    // Clears the highlights of the previous card or level before new ones are set.
    for (eng::Image* row : descOutLineImages)
        if (row) row->color = kRowColor;

    // The rows the next level raises.
    const bool canLevel = CardRules::CanLevel(*data) && data->curCnt >= 1 && data->curCnt >= data->maxCnt;
    // Only copies and the level cap count here, not stars, so the rows can light up while the
    // level-up is still too expensive.
    if (canLevel) {
        if (descOutLineImages[0]) descOutLineImages[0]->color = kYellow;
        if (cat && data->level <= CardRules::kLastSkillGrowthLevel) {
            descOutLineImages[3]->color = kYellow;
            descOutLineImages[4]->color = kYellow;
        }
        // ApplyLevel gives these kinds an extra chain target on reaching levels 11, 21 and 31, so
        // the skill row lights up one level earlier.
        if (id >= 16 && id <= 19 && (data->level == 10 || data->level == 20 || data->level == 30))
            descOutLineImages[3]->color = kYellow;
    } else {
        upArrowImage->SetActive(false);
    }
    ShowLevelBlock();
    if (gm && !forUpgrades) {
        const auto& sel = gm->myInfo.selectCats;
        alreadyUseObj->SetActive(std::find(sel.begin(), sel.end(), id) != sel.end());
    }

    if (cat) {
        catCase->SetActive(true);
        percentObj->SetActive(false);
        nameText->SetText(tm ? tm->GetCat(id) : "");
        damageText->SetText(std::to_string(data->damage));
        // Clamping keeps the index, the picture name and the text row within the four rarities.
        const int rarity = std::clamp(data->rarity, 0, 3);
        const eng::Color rc = rarity < static_cast<int>(gm->rarityColors.size()) ? gm->rarityColors[rarity]
                                                                                  : eng::Color::White();
        ui::SetPicture(scene, *rarityImage, "icon/rarity/" + std::to_string(rarity), rc, eng::Shape::Circle);
        rarityText->SetText(tm ? tm->GetRarity(rarity) : "");
        rarityText->color = rc;
        // For ids 12 to 15 only the displayed figure is scaled: a stored 2.0 shows as 1.8, and the
        // card itself is unchanged.
        speedText->SetText(Number(id >= 12 && id <= 15 ? data->attackSpeed * 0.9f : data->attackSpeed));
        rangeText->SetText(Number(data->range));
        const CardRules::SkillView v = CardRules::GetSkillView(*data);
        descText->SetText(Upgrade(v.descRow));
        skillText->SetText(Upgrade(v.skill1Row));
        skillValueText->SetText(v.skill1);
        // Only the third and fourth kind of each element have a second skill: id 6 shows this row,
        // id 5 hides it.
        skill2Obj->SetActive(v.hasSkill2);
        if (v.hasSkill2) {
            skill2Text->SetText(Upgrade(v.skill2Row));
            skillValue2Text->SetText(v.skill2);
        }
    } else {
        catCase->SetActive(false);
        percentObj->SetActive(true);
        // One offset picks all the texts: card 26 gives n = 2, so its name is row 2, its
        // description row 36 and its caption row 16.
        const int n = id - 24;
        nameText->SetText(Upgrade(n));
        descText->SetText(Upgrade(34 + n));
        percentCaption->SetText(Upgrade(n <= 1 ? 14 + n : 16));
        const int level = data->level;
        // At level 5 this reads "5" for n = 0, "13" for n = 1 and "20%" for the rest; the percent
        // sign belongs to the last branch only.
        percentText->SetText(n == 0   ? std::to_string(level)
                             : n == 1 ? std::to_string(level + 8)
                                      : std::to_string(level * 2 + 10) + "%");
    }
}

void CardDescPanel::SetCost() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !data) return;
    // A common cat card at level 3 with 2 of 5 copies and 60 stars in hand costs 5 * 3 + 75 = 90
    // stars. That is 30 stars and 3 copies short, so the diamond price is 30 / 10 + 3 * 10 = 33.
    const CardRules::Cost c = CardRules::GetCost(*data, gm->myInfo.star);
    starCost = c.starCost;
    starX = c.starX;
    cardX = c.cardX;
    diaCost = c.diaCost;
    starCostText->SetText(std::to_string(starCost));
    diaCostText->SetText(std::to_string(diaCost));
    notEnoughStarObj->SetActive(starX > 0);
    notEnoughStarText->SetText("-" + std::to_string(starX));  // what is short
    notEnoughCardObj->SetActive(cardX > 0);
    notEnoughCardText->SetText("-" + std::to_string(cardX));
    // One label sits over the button; two sit side by side.
    const bool both = starX > 0 && cardX > 0;
    notEnoughStarObj->localPosition = {both ? 70.0f : 0.0f, 78, 0};
    notEnoughCardObj->localPosition = {both ? -70.0f : 0.0f, 78, 0};
}

void CardDescPanel::LevelUpBtnClick() {
    Play("Button");
    GameManager* gm = GameManager::Instance;
    if (!gm || !data || nothave || !CardRules::CanLevel(*data)) return;
    // Fails when copies or stars are short; the diamond panel then offers to cover the gap.
    // SetCost runs first so that the price fields are current when it opens.
    if (!CardRules::CanPayWithStars(*data, gm->myInfo.star)) {
        SetCost();
        if (catPanel && catPanel->diaLevelupPanel) catPanel->diaLevelupPanel->Show(this);
        return;
    }
    // Payment must come before LevelUp, because the star price follows the level and some cards
    // need more copies after it.
    CardRules::PayWithStars(gm->myInfo, id);
    LevelUp();
}

void CardDescPanel::DiaLevelUpBtnClick() {
    Play("Button");
    GameManager* gm = GameManager::Instance;
    if (!gm || !data) return;
    SetCost();  // the price of now, not of when the panel opened
    // Too few diamonds raise a warning and leave the diamond panel open.
    if (gm->myInfo.diamond < diaCost) {
        if (showWarning) showWarning(1);
        return;
    }
    // Works out the price again and changes nothing if it refuses. Held copies and stars are used
    // up first: with 2 of 5 copies, 3 are bought and 5 spent, which leaves 0.
    if (!CardRules::PayWithDiamonds(gm->myInfo, id)) return;
    LevelUp();
    if (catPanel && catPanel->diaLevelupPanel) catPanel->diaLevelupPanel->SetActive(false);
}

// Takes no payment itself, so callers must have charged first. A card at its cap is refused by
// ApplyLevel before any sound, redraw or save.
void CardDescPanel::LevelUp() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !data) return;
    if (!CardRules::ApplyLevel(gm->myInfo, id)) return;
    Play("CardLevelUp");
    if (catPanel) {
        // Runs after ApplyLevel, so the result panel is given the level just reached.
        if (catPanel->levelupResultPanel) catPanel->levelupResultPanel->SetInfo(itemImage->picture, data->level);
        catPanel->Flash();
    }
    // Only cat cards carry damage, which ApplyLevel has just recalculated, so the board is told of
    // the new value.
    if (CardRules::IsCatCard(id)) gm->board().ChangeStandarDamage(*data);
    // The payment used up copies and the level moved the price, so the card view, the price and
    // the sell button are all refreshed.
    SetInfo();
    SetCost();
    ShowSellBtn();
    if (catPanel) catPanel->SetText();
    gm->SetText();
    // Saving comes last, once the payment and the new level are both in the record.
    gm->SaveMyInfo();
}

void CardDescPanel::SellBtnClick() {
    Play("Button");
    // Nothing is sold here; the sell panel gets this panel, the card, its picture and its name to
    // work with.
    if (catPanel && catPanel->sellPanel && data)
        catPanel->sellPanel->SetInfo(this, data, itemImage->picture, nameText->GetText());
}

void CardDescPanel::UseBtnClick() {
    Play("Button");
    if (!catPanel || !catPanel->catChangePanel) return;
    // The card and the way back to this panel are set before activation, so the swap panel opens
    // with both in place.
    catPanel->catChangePanel->id = id;
    catPanel->catChangePanel->descPanel = this;
    catPanel->catChangePanel->SetActive(true);
}

// Relies on data from SetInfo. A card not owned loses all three widgets, whatever the line-up
// holds.
void CardDescPanel::CheckUseBtn() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (nothave) {
        levelUpBtn->owner->SetActive(false);
        useBtn->owner->SetActive(false);
        alreadyUseObj->SetActive(false);
        return;
    }
    levelUpBtn->owner->SetActive(data && CardRules::CanLevel(*data));
    if (forUpgrades) return;
    const auto& sel = gm->myInfo.selectCats;
    const bool deployed = std::find(sel.begin(), sel.end(), id) != sel.end();
    // With four kinds deployed, a card outside the line-up gets the use button and one inside it
    // gets the mark.
    if (sel.size() > 3) {
        useBtn->owner->SetActive(!deployed);
        alreadyUseObj->SetActive(deployed);
    } else {
        // Kinds are swapped, never added: the line-up grows only by the first-run unlocks.
        useBtn->owner->SetActive(false);
        alreadyUseObj->SetActive(deployed);
    }
}

// At level 1 the last copy cannot be sold, so two are needed; from level 2 a single copy is
// enough.
void CardDescPanel::ShowSellBtn() {
    sellBtn->owner->SetActive(data && !nothave && CardRules::CanSpareCopy(*data));
}

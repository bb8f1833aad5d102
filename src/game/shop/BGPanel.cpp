// The background view, its entries and the purchase panel.
#include "game/shop/BGPanel.h"

#include <string>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/core/GameManager.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopKit.h"
#include "game/shop/ShopRules.h"
#include "game/shop/WarningPanel.h"
#include "game/ui/Anchors.h"
#include "game/ui/UiKit.h"

namespace {

// Holds the id of the chosen background. BtnClick writes it, and ChosenBackground is the one place
// here that reads it.
constexpr const char* kPrefKey = "BG";
const eng::Color kEntryColor = eng::Color::FromBytes(0xff, 0xf6, 0xe4);
const eng::Color kInUseColor = eng::Color::FromBytes(0xb9, 0xb0, 0xa6);

// The picture of background `id`, or a plain colour per background without the art.
void ShowBackground(eng::Scene& scene, eng::Image& image, int id) {
    static const eng::Color kColors[] = {
        eng::Color::FromBytes(0xa8, 0xd8, 0x7a), eng::Color::FromBytes(0xf5, 0xdc, 0x9a),
        eng::Color::FromBytes(0xdc, 0xee, 0xf8), eng::Color::FromBytes(0x3e, 0x3a, 0x6e),
        eng::Color::FromBytes(0xe8, 0xb8, 0x6a), eng::Color::FromBytes(0x24, 0x20, 0x48)};
    auto* gm = GameManager::Instance;
    // An id outside the picture list, or a missing game manager, leaves the path empty, so the
    // plain colour is used.
    std::string picture = gm && id >= 0 && id < static_cast<int>(gm->shop().bgSprites.size())
                              ? gm->shop().bgSprites[static_cast<size_t>(id)]
                              : std::string();
    // The remainder keeps the index inside the six colours: background 7 takes colour 1. The cast
    // to an unsigned type keeps this true for a negative id as well.
    ui::SetPicture(scene, image, picture, kColors[static_cast<size_t>(id) % 6], eng::Shape::RoundedRect);
}

// The chosen background: preference "BG", 0 when unset or naming no background.
int ChosenBackground() {
    auto* gm = GameManager::Instance;
    if (!gm) return 0;
    const int c = gm->prefs().GetInt(kPrefKey, 0);
    // The stored number is checked against the current list: with six pictures, 0 to 5 pass, while
    // 6 or -1 falls back to 0.
    return c >= 0 && c < static_cast<int>(gm->shop().bgSprites.size()) ? c : 0;
}

}  // namespace

// ---- the game manager's side

void Shop::SetBG() {
    const int c = ChosenBackground();
    // ChosenBackground falls back to 0, so this stops only when the picture list is empty and even
    // index 0 would be out of range.
    if (c >= static_cast<int>(bgSprites.size())) return;
    const std::string& picture = bgSprites[static_cast<size_t>(c)];
    auto& scene = gm_.GetScene();
    // The main background changes only when art is present; without it, it keeps the look it
    // already has. The images in bgs go through ShowBackground, which has a colour to fall back
    // on.
    if (mainBackground && ui::HasArt(scene)) {
        mainBackground->picture = picture;
        mainBackground->shape = eng::Shape::Picture;
    }
    for (eng::Image* image : bgs)
        if (image) ShowBackground(scene, *image, c);
}

// ---- an entry

void BGSelectPanel::SetInfo(int owned) {
    // Any value but 0 counts as owned and lifts the cover, which also uncovers the use button
    // beneath it.
    lockObj->SetActive(owned == 0);
}

void BGSelectPanel::BtnClick() {
    shopkit::PlayButton();
    auto* gm = GameManager::Instance;
    if (!gm) return;
    // The preference must be written first: SetOutLine and SetBG take no id and both read the
    // choice back through ChosenBackground.
    gm->prefs().SetInt(kPrefKey, id);
    gm->prefs().Save();
    if (panel) panel->SetOutLine();
    gm->shop().SetBG();
}

// Nothing is charged here. The entry passes itself on, so the purchase panel can read its price
// and later unlock it.
void BGSelectPanel::BuyBtnClick() {
    shopkit::PlayButton();
    if (bGBuyPanel) bGBuyPanel->SetInfo(this);
}

void BGSelectPanel::OnEnable() {
    // The label is null until BGPanel::Make has built it. Names sit in consecutive rows from 32,
    // so entry 2 reads row 34.
    if (nameText) nameText->SetText(shopkit::Text(TextType::other, id + 32));
}

// ---- the purchase panel

BGBuyPanel* BGBuyPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<BGBuyPanel>("BGBuyPanel", parent);
    ui::PanelFrame(scene, p, {760, 620});
    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 52, ui::kInk, eng::TextStyle::Plain, {560, 80});
    p->titleText->owner->localPosition = {0, 240, 0};
    ui::MakeCloseButton(scene, p, {350, 270});
    auto* item = ui::MakeImage(scene, p, "ItemImage", {480, 270}, kEntryColor, "", eng::Shape::RoundedRect);
    item->localPosition = {0, 30, 0};
    p->itemImage = item->Get<eng::Image>();
    p->itemImage->raycastTarget = false;
    auto buy = ui::MakeButton(scene, p, "BuyBtn", {340, 104}, shopkit::kGreen, "ui/button_green",
                              [p] { p->BuyBtnClick(); }, " ", 44);
    buy.object->localPosition = {0, -210, 0};
    p->buyText = buy.label;
    // Moved right and narrowed to leave room for the currency icon at the button's left edge.
    p->buyText->owner->localPosition = {30, 0, 0};
    p->buyText->size = {220, 100};
    auto* icon = ui::MakeImage(scene, buy.object, "PriceImage", {64, 64}, shopkit::kDiaColor, "",
                               eng::Shape::Circle);
    icon->localPosition = {-110, 0, 0};
    p->priceImage = icon->Get<eng::Image>();
    p->priceImage->raycastTarget = false;
    // Two names for one label: the button shows the price as its caption, so writing either
    // changes both.
    p->priceText = p->buyText;
    p->SetActive(false);
    // Armed only once everything is built, since OnEnable writes to the title as soon as IsArmed
    // holds.
    p->Arm();
    return p;
}

// Needs a non-null entry. Its id, price and currency are copied, and BuyBtnClick charges from
// these copies. The panel is shown last, already filled with the right picture and price.
void BGBuyPanel::SetInfo(BGSelectPanel* entry) {
    bGSelectPanel = entry;
    id = entry->id;
    price = entry->price;
    priceType = entry->priceType;
    ShowBackground(GetScene(), *itemImage, id);
    shopkit::ShowCurrency(GetScene(), *priceImage, priceType);
    priceText->SetText(std::to_string(price));
    SetActive(true);
}

void BGBuyPanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    titleText->SetText(shopkit::Text(TextType::shop, 10));
}

// Every refusal comes before the first change, so a purchase either stops with the purse untouched
// or goes through whole: pay, mark as owned, refresh the views, save, close.
void BGBuyPanel::BuyBtnClick() {
    auto* gm = GameManager::Instance;
    if (!gm || isClick || !bGSelectPanel) return;
    MyInfo& info = gm->myInfo;
    // The save may hold fewer entries than the shop lists; a background beyond its end cannot be
    // bought.
    if (id < 0 || id >= static_cast<int>(info.bgs.size())) return;
    if (info.bgs[static_cast<size_t>(id)] == 1) {  // owned already (a second tap while closing)
        Close();
        return;
    }
    // A balance equal to the price is enough: 300 diamonds against a price of 300 pass and leave
    // 0. Warning 1 stands for diamonds, warning 0 for stars.
    if (priceType == ShopRules::kDiamonds && info.diamond < price) {
        if (WarningPanel::Instance) WarningPanel::Instance->SetInfo(1);
        return;
    }
    if (priceType == ShopRules::kStars && info.star < price) {
        if (WarningPanel::Instance) WarningPanel::Instance->SetInfo(0);
        return;
    }
    // Must come before the payment, whose else branch would otherwise charge stars for any unknown
    // currency.
    if (priceType != ShopRules::kDiamonds && priceType != ShopRules::kStars) return;
    if (priceType == ShopRules::kDiamonds)
        info.diamond -= price;
    else
        info.star -= price;
    // Payment and ownership both change before SaveMyInfo, so the save holds the two together.
    info.bgs[static_cast<size_t>(id)] = 1;
    if (auto* view = bGSelectPanel->panel) view->SetMoney();
    // Lifts the cover from the entry. Buying does not select the background; the player still has
    // to press its use button.
    bGSelectPanel->SetInfo(1);
    gm->SetText();
    gm->SaveMyInfo();
    Close();
}

// ---- the view

BGPanel* BGPanel::Make(eng::Scene& scene, eng::Object* parent, const std::vector<int>& prices,
                       const std::vector<int>& priceTypes) {
    auto* v = scene.Create<BGPanel>("BGPanel", parent);
    v->background = shopkit::FullScreenBack(scene, v);
    v->titleText = ui::MakeLabel(scene, v, "TitleText", "", 60, eng::Color::White(), eng::TextStyle::Outline,
                                 {700, 90});
    v->titleText->outlineColor = ui::kInk;
    v->titleText->owner->localPosition = {0, 440, 0};
    // The purse in the shop's order: stars, then diamonds.
    v->starText = shopkit::Counter(scene, v, "StarCounter", {-590, 440}, ShopRules::kStars);
    v->diaText = shopkit::Counter(scene, v, "DiaCounter", {-350, 440}, ShopRules::kDiamonds);
    ui::MakeCloseButton(scene, v, {620, 440}, [v] { v->xBtnClick(); });

    // The shorter list decides: six prices with five currencies make five entries, so both lookups
    // in the loop stay in range.
    const int count = static_cast<int>(std::min(prices.size(), priceTypes.size()));
    for (int i = 0; i < count; ++i) {
        auto* e = scene.Create<BGSelectPanel>("BGSelect" + std::to_string(i), v);
        // The loop index becomes the id that ties everything together: price, picture, name row,
        // ownership flag and stored preference all use it, so the order of these lists must match.
        e->id = i;
        e->price = prices[static_cast<size_t>(i)];
        e->priceType = priceTypes[static_cast<size_t>(i)];
        e->panel = v;
        const int col = i % 3, row = i / 3;
        // Three to a row, filled from the top left. Entry 4 has column 1 and row 1, which puts it
        // at x 0 and y -255.
        e->localPosition = {-440.0f + col * 440.0f, 140.0f - row * 395.0f, 0};
        auto* back = e->Add<eng::Image>();
        back->size = {410, 370};
        back->color = kEntryColor;
        back->shape = eng::Shape::RoundedRect;
        back->cornerRadius = 0.08f;
        auto* preview = ui::MakeImage(scene, e, "Preview", {370, 208}, kEntryColor, "", eng::Shape::RoundedRect);
        preview->localPosition = {0, 60, 0};
        e->preview = preview->Get<eng::Image>();
        // The preview lets touches pass, as it is only a picture on the entry.
        e->preview->raycastTarget = false;
        ShowBackground(scene, *e->preview, i);
        e->nameText = ui::MakeLabel(scene, e, "NameText", "", 36, ui::kInk, eng::TextStyle::Plain, {370, 50});
        e->nameText->owner->localPosition = {0, -74, 0};
        auto use = ui::MakeButton(scene, e, "Btn", {240, 76}, shopkit::kGold, "ui/button",
                                  [e] { e->BtnClick(); }, " ", 34);
        use.object->localPosition = {0, -140, 0};
        e->btn = use.button;
        e->btnImage = use.image;
        // The caption stays a blank until SetOutLine writes the word for in use or available.
        e->okText = use.label;

        // The lock cover takes every touch on the entry, so a background not owned cannot be used.
        e->lockObj = ui::MakeImage(scene, e, "LockObj", {410, 370}, eng::Color{0.1f, 0.07f, 0.14f, 0.72f}, "",
                                   eng::Shape::RoundedRect);
        e->lockObj->Get<eng::Image>()->cornerRadius = 0.08f;
        auto* lock = ui::MakeImage(scene, e->lockObj, "Lock", {96, 96}, eng::Color::FromBytes(0xd8, 0xcc, 0xbd),
                                   "ui/lock", eng::Shape::RoundedRect);
        lock->localPosition = {0, 60, 0};
        lock->Get<eng::Image>()->raycastTarget = false;
        // The buy button is a child of the cover, so it disappears together with the cover once
        // the background is owned.
        auto buy = ui::MakeButton(scene, e->lockObj, "BuyBtn", {250, 80}, shopkit::kGreen, "ui/button_green",
                                  [e] { e->BuyBtnClick(); }, std::to_string(e->price), 36);
        buy.object->localPosition = {0, -140, 0};
        buy.label->owner->localPosition = {25, 0, 0};
        buy.label->size = {170, 76};
        e->buyBtn = buy.button;
        e->priceText = buy.label;
        auto* icon = ui::MakeImage(scene, buy.object, "PriceImage", {56, 56}, shopkit::kDiaColor, "",
                                   eng::Shape::Circle);
        icon->localPosition = {-85, 0, 0};
        e->priceImage = icon->Get<eng::Image>();
        e->priceImage->raycastTarget = false;
        shopkit::ShowCurrency(scene, *e->priceImage, e->priceType);
        v->bGSelectPanels.push_back(e);
    }

    // The frame round the chosen entry (it takes no touches).
    v->outlineObj = ui::MakeImage(scene, v, "OutlineObj", {430, 390}, shopkit::kGold, "", eng::Shape::RoundedRect);
    // At 430 by 390 the frame is 20 larger than an entry each way, so 10 show on every side when
    // SetOutLine centres it.
    v->outlineObj->Get<eng::Image>()->raycastTarget = false;
    v->outlineObj->Get<eng::Image>()->color = shopkit::kGold.WithAlpha(0.55f);
    v->outlineObj->Get<eng::Image>()->cornerRadius = 0.08f;

    v->bGBuyPanel = BGBuyPanel::Make(scene, v);
    // The entries are built before the purchase panel exists, so they get their pointer to it in a
    // second pass.
    for (auto* e : v->bGSelectPanels) e->bGBuyPanel = v->bGBuyPanel;
    v->SetActive(false);
    return v;
}

void BGPanel::CheckBG() {
    auto* gm = GameManager::Instance;
    if (!gm) return;
    for (auto* e : bGSelectPanels) {
        const size_t i = static_cast<size_t>(e->id);
        // A save with fewer flags than there are entries reads as not owned for the rest: with
        // five flags, entry 5 stays locked.
        e->SetInfo(i < gm->myInfo.bgs.size() ? gm->myInfo.bgs[i] : 0);
    }
}

// There is a single frame, moved from entry to entry, so two can never be marked at once. The
// buttons of all entries are rewritten each time, which also resets the one chosen before.
void BGPanel::SetOutLine() {
    const int c = ChosenBackground();
    auto& scene = GetScene();
    for (auto* e : bGSelectPanels) {
        if (e->id == c) {
            // Behind the entry's own pieces: first among its children, centred on it.
            outlineObj->SetParent(e, false);
            outlineObj->SetSiblingIndex(0);
            outlineObj->localPosition = {0, 0, 0};
            e->okText->SetText(shopkit::Text(TextType::upgrade, 28));
            // The empty picture path gives a plain grey button in place of the gold art.
            ui::SetPicture(scene, *e->btnImage, "", kInUseColor, eng::Shape::RoundedRect);
        } else {
            e->okText->SetText(shopkit::Text(TextType::upgrade, 27));
            ui::SetPicture(scene, *e->btnImage, "ui/button", shopkit::kGold, eng::Shape::RoundedRect);
        }
    }
}

// Copies the purse into the two counters. They do not follow it by themselves, so whatever spends
// while the view is open has to call this, as BuyBtnClick does.
void BGPanel::SetMoney() {
    auto* gm = GameManager::Instance;
    if (!gm) return;
    diaText->SetText(std::to_string(gm->myInfo.diamond));
    starText->SetText(std::to_string(gm->myInfo.star));
}

void BGPanel::xBtnClick() {
    shopkit::PlayButton();
    // Hiding the view is enough to resume the game, since OnDisable clears the pause.
    SetActive(false);
}

void BGPanel::OnEnable() {
    // The view can be enabled while Make is still running, when the labels below may be null; an
    // empty entry list marks that state.
    if (bGSelectPanels.empty()) return;  // still being built
    GameManager::isStop = true;
    // Brings the view in front of its siblings each time it opens.
    SetAsLastSibling();
    titleText->SetText(shopkit::Text(TextType::other, 26));
    SetMoney();
    // Ownership, purse and selection are read afresh at every opening, so changes made while the
    // view was hidden show up.
    CheckBG();
    SetOutLine();
}

void BGPanel::OnDisable() {
    if (bGSelectPanels.empty()) return;
    // Closed along with the view; left active, it would be there again at the next opening with
    // the old entry.
    if (bGBuyPanel && bGBuyPanel->activeSelf()) bGBuyPanel->SetActive(false);
    GameManager::isStop = false;
}

void BGPanel::Update() {
    // Set again every frame, so if other code clears the pause while the view is open, it holds
    // again from the next update.
    GameManager::isStop = true;
}

// The box opening screen.
#include "game/shop/BoxOpenPanel.h"

#include <algorithm>
#include <charconv>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/collection/CardRules.h"
#include "game/combat/ElementArt.h"
#include "game/core/GameManager.h"
#include "game/core/SceneSettings.h"
#include "game/localisation/TextManager.h"
#include "game/shop/Shop.h"
#include "game/ui/Anchors.h"
#include "game/ui/SceneServices.h"
#include "game/ui/UiKit.h"

namespace {

using BoxRules::Draw;
using BoxRules::ItemType;

// Sounds are optional: without an AudioManager instance the call does nothing, so callers need no
// check of their own.
void Play(const char* key, float volume = 1) {
    if (auto* am = AudioManager::Instance) am->PlaySound(key, volume);
}

TextManager* TM() { return TextManager::Instance; }

// Parses the draw's itemid as a card number and accepts it only if the whole string is digits that
// fit an int: "12" gives 12, while "12a" and an empty string give -1. Callers pass that -1 on to
// the CardRules checks.
int CardIdOf(const Draw& d) {
    int id = -1;
    const char* end = d.itemid.data() + d.itemid.size();
    auto [ptr, ec] = std::from_chars(d.itemid.data(), end, id);
    return ec == std::errc() && ptr == end ? id : -1;
}

// White stands in when there is no GameManager or the rarity lies outside rarityColors, so a short
// colour table never causes a read past its end.
eng::Color RarityColor(int rarity) {
    GameManager* gm = GameManager::Instance;
    if (!gm || rarity < 0 || rarity >= static_cast<int>(gm->rarityColors.size())) return eng::Color::White();
    return gm->rarityColors[rarity];
}

const eng::Color kScreenColor{0.1f, 0.07f, 0.14f, 1.0f};
const eng::Color kTileColor = eng::Color::FromBytes(0xfd, 0xf4, 0xe6);
// This sizes resultList. GetItem still grants a draw beyond this count, but it gets no tile in the
// summary.
constexpr int kTileCnt = 9;  // a box gives at most nine draws

}  // namespace

// ---- the caption and the tiles

ItemResultPanel* ItemResultPanel::Make(eng::Scene& scene, eng::Object* parent, const std::string& name,
                                       float scale) {
    // Every size and offset is multiplied by scale, so the same builder serves the caption at 1.0
    // and the summary tiles at 0.8. A new part has to follow suit or it will sit wrongly in the
    // tiles.
    auto* p = scene.Create<ItemResultPanel>(name, parent);
    auto* back = p->Add<eng::Image>();
    back->size = {260 * scale, 300 * scale};
    back->color = kTileColor;
    back->shape = eng::Shape::RoundedRect;
    // The pictures of a result take no taps, so a tap on them can reach the button behind.
    back->raycastTarget = false;
    p->lightImage = ui::MakeImage(scene, p, "Light", {250 * scale, 250 * scale}, eng::Color::White(), "ui/light",
                                  eng::Shape::Circle)
                        ->Get<eng::Image>();
    p->lightImage->owner->localPosition = {0, 30 * scale, 0};
    p->lightImage->raycastTarget = false;
    p->itemImage = ui::MakeImage(scene, p, "Item", {150 * scale, 150 * scale}, eng::Color::White())->Get<eng::Image>();
    p->itemImage->owner->localPosition = {0, 35 * scale, 0};
    p->itemImage->raycastTarget = false;
    p->countText = ui::MakeLabel(scene, p, "Count", "", 38 * scale, eng::Color::White(), eng::TextStyle::Outline,
                                 {120 * scale, 50 * scale});
    p->countText->outlineColor = ui::kInk;
    p->countText->alignment = eng::TextAlign::Right;
    p->countText->owner->localPosition = {60 * scale, -30 * scale, 0};
    p->nameText = ui::MakeLabel(scene, p, "Name", "", 24 * scale, ui::kInk, eng::TextStyle::Plain,
                                {250 * scale, 44 * scale});
    p->nameText->owner->localPosition = {0, -80 * scale, 0};
    p->rarityText = ui::MakeLabel(scene, p, "Rarity", "", 28 * scale, eng::Color::White(), eng::TextStyle::Outline,
                                  {200 * scale, 40 * scale});
    p->rarityText->outlineColor = ui::kInk;
    p->rarityText->owner->localPosition = {0, -118 * scale, 0};
    p->rarityImage = ui::MakeImage(scene, p, "RarityImage", {56 * scale, 56 * scale}, eng::Color::White(), "",
                                   eng::Shape::Circle)
                         ->Get<eng::Image>();
    p->rarityImage->owner->localPosition = {-95 * scale, 115 * scale, 0};
    p->rarityImage->raycastTarget = false;
    p->newObj = ui::MakeImage(scene, p, "New", {40 * scale, 40 * scale}, eng::Color::FromBytes(0xff, 0x4d, 0x4d),
                              "ui/dot", eng::Shape::Circle);
    p->newObj->localPosition = {105 * scale, 125 * scale, 0};
    p->newObj->Get<eng::Image>()->raycastTarget = false;
    p->newObj->SetActive(false);
    p->elementMark = ui::MakeImage(scene, p, "ElementMark", {54 * scale, 54 * scale}, eng::Color::White(),
                                   ElementMarkPicture(1), eng::Shape::Circle)
                         ->Get<eng::Image>();
    p->elementMark->owner->localPosition = {-72 * scale, -30 * scale, 0};
    p->elementMark->raycastTarget = false;
    p->elementMark->owner->SetActive(false);
    p->SetActive(false);
    // Armed last, once all parts exist: until then OnEnable and OnDisable return at once, so
    // building the panel starts neither the sound nor the opening tween.
    p->armed = true;
    return p;
}

// Fills the panel without showing it. It switches the cat card's extras on or off for each draw,
// which undoes what OnDisable hid, so call it before each SetActive(true).
void ItemResultPanel::SetDraw(const Draw& draw, bool isNew) {
    eng::Scene& scene = GetScene();
    ui::SetPicture(scene, *itemImage, BoxOpenPanel::ItemPicture(draw), eng::Color::FromBytes(0xff, 0xc8, 0x3d),
                   eng::Shape::RoundedRect);
    nameText->SetText(BoxOpenPanel::ItemName(draw));
    countText->SetText("X" + std::to_string(draw.cnt));
    const int id = CardIdOf(draw);
    const bool cat = draw.IsCard() && CardRules::IsCatCard(id);
    // A cat card's id holds both its rarity and its element: the remainder by 4 is the rarity, and
    // id / 4 + 1 the element mark. Id 13 gives rarity 1 and element 4.
    const int rarity = cat ? id % 4 : 0;
    lightImage->owner->SetActive(cat);
    rarityImage->owner->SetActive(cat);
    rarityText->owner->SetActive(cat);
    // The dot needs both a cat card and a first copy; a new upgrade card or a currency does not
    // get it.
    newObj->SetActive(cat && isNew);
    elementMark->owner->SetActive(cat);
    if (cat) {
        const eng::Color c = RarityColor(rarity);
        ui::SetPicture(scene, *lightImage, "ui/light", c.WithAlpha(0.8f), eng::Shape::Circle);
        lightImage->color = c.WithAlpha(0.85f);  // the glow takes the rarity's colour in either form
        ui::SetPicture(scene, *rarityImage, "icon/rarity/" + std::to_string(rarity), c, eng::Shape::Circle);
        rarityText->SetText(TM() ? TM()->GetRarity(rarity) : std::string());
        rarityText->color = c;
        ui::SetPicture(scene, *elementMark, ElementMarkPicture(id / 4 + 1), SceneServices::TypeColor(id / 4 + 1),
                       eng::Shape::Circle);
    }
}

void ItemResultPanel::OnEnable() {
    if (!armed) return;
    // The flag works in reverse of its name: when isSound is set the panel stays silent, because
    // its owner plays the sounds.
    if (!isSound) Play("ItemResult");
    // Starts from a fifth of full size on each showing, so a panel hidden in mid-growth does not
    // come back at the scale it stopped at.
    localScale = {0.2f, 0.2f, 1};
    GetScene().tweens().Scale(this, 1.0f, 0.3f).Ease(openEase);
}

void ItemResultPanel::OnDisable() {
    if (!armed) return;
    // Also stops scale tweens that BoxOpenPanel put on this tile, since they target the same
    // object.
    GetScene().tweens().KillTweens(this);
    // The cat extras go dark with the panel, so a card's glow or mark cannot linger until SetDraw
    // decides for the next draw.
    if (lightImage) lightImage->owner->SetActive(false);
    if (rarityImage) rarityImage->owner->SetActive(false);
    if (rarityText) rarityText->owner->SetActive(false);
    if (elementMark) elementMark->owner->SetActive(false);
}

// ---- the screen

BoxOpenPanel* BoxOpenPanel::Make(eng::Scene& scene, eng::Object* parent) {
    // A null parent puts the screen straight under the canvas root.
    auto* p = scene.Create<BoxOpenPanel>("BoxOpenPanel", parent ? parent : scene.CanvasRoot());
    auto* screen = p->Add<eng::Image>();
    screen->size = ui::kFullScreen;
    screen->color = kScreenColor;
    screen->shape = eng::Shape::Rect;

    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 56, eng::Color::White(), eng::TextStyle::Outline,
                                 {1200, 90});
    p->titleText->outlineColor = ui::kInk;
    p->titleText->owner->localPosition = {0, 400, 0};

    p->lightImage = ui::MakeImage(scene, p, "Light", {760, 760}, eng::Color::FromBytes(0xff, 0xe0, 0x80, 0xc0),
                                  "ui/light", eng::Shape::Circle)
                        ->Get<eng::Image>();
    p->lightImage->raycastTarget = false;
    p->lightImage->owner->localPosition = {0, 40, 0};

    auto box = ui::MakeButton(scene, p, "BoxBtn", {340, 340}, eng::Color::FromBytes(0xc8, 0x8a, 0x3c), "box/0",
                              [p] { p->BoxBtnClick(); });
    box.object->localPosition = {0, 40, 0};
    p->boxBtn = box.button;
    p->boxImage = box.image;

    p->itemImage = ui::MakeImage(scene, p, "ItemImage", {300, 300}, eng::Color::White())->Get<eng::Image>();
    p->itemImage->owner->localPosition = {0, 90, 0};
    p->itemImage->raycastTarget = false;
    p->itemMaskObj = ui::MakeImage(scene, p, "ItemMask", {280, 350}, eng::Color::FromBytes(0xff, 0xb0, 0x20),
                                   "card/frame/3", eng::Shape::RoundedRect);
    p->itemMaskObj->localPosition = {0, 90, 0};
    p->itemMaskObj->Get<eng::Image>()->raycastTarget = false;

    // The caption reuses the tile class, so the lines below undo its tile look: no back, no small
    // picture, larger text, and the marks moved out beside the big picture.
    p->itemResult = ItemResultPanel::Make(scene, p, "ItemResult", 1.0f);
    p->itemResult->Get<eng::Image>()->color = eng::Color{0, 0, 0, 0};  // the caption has no card back
    p->itemResult->itemImage->owner->SetActive(false);                  // the big picture shows the item
    // The caption's glow lies behind the big picture of the draw.
    p->itemResult->lightImage->owner->localPosition = {0, 240, 0};
    p->itemResult->lightImage->size = {560, 560};
    // First among the caption's children, so the glow is drawn behind its texts and marks.
    p->itemResult->lightImage->owner->SetSiblingIndex(0);
    p->itemResult->localPosition = {0, -150, 0};
    p->itemResult->nameText->color = eng::Color::White();
    p->itemResult->nameText->SetStyle(eng::TextStyle::Outline);
    p->itemResult->nameText->SetFontSize(44);
    p->itemResult->nameText->size = {600, 60};
    p->itemResult->countText->SetFontSize(52);
    p->itemResult->countText->alignment = eng::TextAlign::Center;
    p->itemResult->countText->owner->localPosition = {0, -20, 0};
    p->itemResult->nameText->owner->localPosition = {0, -85, 0};
    p->itemResult->rarityText->owner->localPosition = {0, -135, 0};
    p->itemResult->rarityImage->owner->localPosition = {-170, 245, 0};
    p->itemResult->newObj->localPosition = {160, 245, 0};
    p->itemResult->elementMark->owner->localPosition = {-170, 170, 0};
    p->itemResult->elementMark->size = {66, 66};
    p->itemResult->isSound = true;  // the draw's own sounds play instead
    p->itemResult->SetSiblingIndex(p->itemImage->owner->GetSiblingIndex());  // its glow behind the picture

    // Tapping anywhere shows the next draw.
    auto next = ui::MakeButton(scene, p, "NextBtn", ui::kFullScreen, eng::Color{0, 0, 0, 0}, "", [p] {
        p->NextBtnClick();
    });
    next.image->shape = eng::Shape::Rect;
    // This invisible button covers the whole screen, so it stays inactive until Reveal; shown
    // earlier it would take the taps meant for the box.
    p->nextBtn = next.button;
    p->countText = ui::MakeLabel(scene, p, "CountText", "", 40, eng::Color::White(), eng::TextStyle::Outline,
                                 {400, 60});
    p->countText->outlineColor = ui::kInk;
    p->countText->owner->localPosition = {0, -420, 0};

    p->flashImage = ui::MakeImage(scene, p, "Flash", ui::kFullScreen, eng::Color::White(), "", eng::Shape::Rect)
                        ->Get<eng::Image>();
    // The flash lies over the whole screen as well; as a raycast target it would swallow taps for
    // as long as it fades.
    p->flashImage->raycastTarget = false;

    // The summary: the draws on up to two rows, and the ok button.
    p->resultView = scene.Create<eng::Object>("ResultView", p);
    for (int i = 0; i < kTileCnt; ++i) {
        auto* tile = ItemResultPanel::Make(scene, p->resultView, "Result" + std::to_string(i), 0.8f);
        // Up to nine tiles appear together, so each is kept silent and NextBtnClick plays one
        // sound for the whole summary.
        tile->isSound = true;
        p->resultList.push_back(tile);
    }
    p->PlaceTiles(kTileCnt);
    auto end = ui::MakeButton(scene, p->resultView, "EndBtn", {300, 100}, eng::Color::FromBytes(0x8f, 0xd1, 0x4f),
                              "ui/button_green", [p] { p->EndBtnClick(); }, " ", 44);
    end.object->localPosition = {0, -380, 0};
    p->endBtn = end.button;
    p->endText = end.label;

    // Made after the full-screen next button, so it lies above it and can still be tapped while
    // draws are shown.
    p->xBtn = ui::MakeCloseButton(scene, p, {0, 0}, [p] { p->XBtnClick(); }, 96).button;  // kept in the corner by LateUpdate

    p->SetActive(false);
    // As with the tiles, arming comes after the first hiding. Otherwise that SetActive(false)
    // could run the closing steps of OnDisable, which spend a box.
    p->armed_ = true;
    return p;
}

void BoxOpenPanel::PlaceTiles(int shown) {
    // Up to five on the first row, the rest on the second, each row centred on what it holds.
    const int n = std::clamp(shown, 0, static_cast<int>(resultList.size()));
    // Places all tiles, including those past n, which stay hidden. The clamp above matters because
    // resultcnt can run past the number of tiles.
    for (int i = 0; i < static_cast<int>(resultList.size()); ++i) {
        const int row = i < 5 ? 0 : 1;
        const int inRow = row == 0 ? std::min(n, 5) : n - 5;
        const int col = row == 0 ? i : i - 5;
        // Tiles stand 230 apart, centred on x = 0. With 7 shown, the first row holds 5 and runs
        // from -460 to 460, and the second holds 2 at -115 and 115. For fewer than 5, inRow of the
        // second row is negative, and the max keeps its hidden tiles at plain offsets.
        resultList[i]->localPosition = {(col - (std::max(inRow, 1) - 1) / 2.0f) * 230.0f, row == 0 ? 150.0f : -115.0f, 0};
    }
}

// Reads the box tables and the animation values. A key missing from the settings leaves its member
// as it was, so the members' initial values act as defaults.
void BoxOpenPanel::LoadSettings() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->sceneSettings) return;
    const SceneSettings& s = *gm->sceneSettings;
    std::vector<ContentError> errors;
    tables = BoxRules::BoxTables::FromSettings(s, errors);
    auto angle = [&](const char* key, float& out) {
        if (auto v = s.Get<float>(std::string("box.") + key)) out = *v;
    };
    angle("leftVec", leftVec);
    angle("rightVec", rightVec);
    angle("rotVec", rotVec);
    angle("rot", rot);
    // One number serves for both x and y; z stays 1.
    if (auto v = s.Get<float>("box.smallVec")) smallVec = {*v, *v, 1};
    auto ease = [&](const char* key, eng::Ease& out) {
        if (auto name = s.Get<std::string>(std::string("box.") + key)) {
            // An unknown ease name is reported with its file and key, and the previous ease stays
            // in use.
            if (auto e = EaseByName(*name))
                out = *e;
            else
                ErrorLog::Report({s.File(), std::string("box.") + key, "unknown ease '" + *name + "'"});
        }
    };
    ease("scaleEase", scaleEase);
    ease("rotEase", rotEase);
}

// Currencies are settled by kind alone; any other kind is looked up by its card id. An id that
// neither card rule accepts yields an empty name.
std::string BoxOpenPanel::ItemPicture(const Draw& draw) {
    switch (draw.kind) {
        case ItemType::cash: return "icon/cash";
        case ItemType::star: return "icon/star";
        case ItemType::dia: return "icon/dia";
        default: break;
    }
    const int id = CardIdOf(draw);
    if (CardRules::IsCatCard(id)) return "cat/" + std::to_string(id);
    // Upgrade cards are numbered from 24 in the shared card ids but from 0 in their pictures and
    // texts, so id 26 uses "card/upgrade/2". ItemName subtracts the same 24.
    if (CardRules::IsUpgradeCard(id)) return "card/upgrade/" + std::to_string(id - 24);
    return {};
}

std::string BoxOpenPanel::ItemName(const Draw& draw) {
    TextManager* tm = TM();
    if (!tm) return {};
    switch (draw.kind) {
        case ItemType::cash: return tm->GetOther(38);
        case ItemType::star: return tm->GetShop(1);
        case ItemType::dia: return tm->GetShop(2);
        default: break;
    }
    const int id = CardIdOf(draw);
    if (CardRules::IsCatCard(id)) return tm->GetCat(id);
    if (CardRules::IsUpgradeCard(id)) return tm->GetUpgrade(id - 24);
    return {};
}

// Entry point for opening a box. The id is clamped and stored before SetActive, because OnEnable
// calls ShowBox, which reads boxid.
void BoxOpenPanel::SetBoxID(int id) {
    boxid = std::clamp(id, 0, BoxRules::kBoxKindCnt - 1);
    if (!activeSelf()) {
        SetActive(true);
    } else if (step == Step::Waiting) {
        ShowBox();  // the box not yet tapped takes the kind asked for last
    }
}

void BoxOpenPanel::ShowBox() {
    eng::Scene& scene = GetScene();
    ui::SetPicture(scene, *boxImage, "box/" + std::to_string(boxid), eng::Color::FromBytes(0xc8, 0x8a, 0x3c),
                   eng::Shape::RoundedRect);
    // Rays: one picture for the normal and gold boxes, their own for the others (tinted by kind).
    static const eng::Color kRays[] = {eng::Color::FromBytes(0xff, 0xe0, 0x80, 0xc0),
                                       eng::Color::FromBytes(0x9c, 0xe0, 0xff, 0xc0),
                                       eng::Color::FromBytes(0xff, 0xb0, 0x20, 0xd0),
                                       eng::Color::FromBytes(0xff, 0x90, 0x70, 0xc0),
                                       eng::Color::FromBytes(0xd0, 0x80, 0xff, 0xd0)};
    // Kinds 0 and 1 share the first colour and each later kind is one lower: kind 2 takes entry 1,
    // kind 5 entry 4. A further box kind needs another colour in kRays, or this index runs past
    // the end.
    const int ray = boxid <= 1 ? 0 : boxid - 1;
    ui::SetPicture(scene, *lightImage, "ui/light", kRays[ray], eng::Shape::Circle);
    lightImage->color = kRays[ray];
}

// Puts the screen back to an untapped box. The panel is reused, so anything a previous opening
// hid, disabled or turned has to be reset here; from then on, step decides which clicks count.
void BoxOpenPanel::OnEnable() {
    if (!armed_) return;
    StopTweens();
    openCnt = 0;
    cnt = 0;
    resultcnt = 0;
    step = Step::Waiting;
    GameManager::isStop = true;
    auto& tweens = GetScene().tweens();
    lightImage->owner->SetActive(true);
    lightImage->owner->localRotation = 0;
    // Turns by rotVec every 0.2 s without end. Incremental loops go on from the angle reached
    // rather than jumping back, and the handle in running_ lets StopTweens end the spin.
    running_.push_back(tweens.Rotate(lightImage->owner, rotVec, 0.2f)
                           .Relative()
                           .Loops(-1, eng::LoopType::Incremental));
    itemResult->SetActive(false);
    for (ItemResultPanel* tile : resultList) tile->SetActive(false);
    resultView->SetActive(false);
    if (TM()) {
        titleText->SetText(TM()->GetOther(31));
        endText->SetText(TM()->GetShop(0));
    }
    titleText->owner->SetActive(true);
    boxBtn->owner->SetActive(true);
    // BoxBtnClick turns this off on the first tap, and LegendProc does the same to nextBtn; a
    // close in mid-animation can leave either one off.
    boxBtn->interactable = true;
    boxBtn->owner->localRotation = 0;
    ShowBox();
    itemImage->owner->SetActive(false);
    itemMaskObj->SetActive(false);
    nextBtn->owner->SetActive(false);
    nextBtn->interactable = true;
    countText->owner->SetActive(false);
    flashImage->owner->SetActive(false);
    SetAsLastSibling();
}

// Settles everything the box still owes, whichever way the panel was closed. The order counts:
// animations stop first so that no late callback draws again, then the box is spent, then the
// remaining draws are granted, and only then are further pending boxes looked at.
void BoxOpenPanel::OnDisable() {
    if (!armed_) return;
    // The scene going away (the app quits): what the box owes stays in the record for the next start.
    if (IsDestroyed()) return;
    StopTweens();
    GameManager* gm = GameManager::Instance;
    // Closed before the reveal: the box is spent and drawn all the same, else the check below would
    // find it still pending and bring the screen straight back.
    if (gm && (step == Step::Waiting || step == Step::Shaking)) SpendBox();
    // Draws still due when the panel closes are granted now: the next box would otherwise replace
    // the opening that remembers them.
    if (gm) gm->shop().CheckItem();
    if (gm) gm->shop().CheckBox();
    GameManager::isStop = false;
    if (orbitAction) {
        // The action is moved out and the member cleared before the call, so it runs once, and an
        // action that sets a new orbitAction does not have it wiped afterwards.
        auto action = std::move(orbitAction);
        orbitAction = nullptr;
        action();
    }
}

// Repeated every frame, so if other code clears the pause while the screen is open, it is set
// again on the next update.
void BoxOpenPanel::Update() { GameManager::isStop = true; }

// Follows the canvas size and the safe area each frame, so a resize or rotation keeps the button
// in the corner.
void BoxOpenPanel::LateUpdate() {
    if (!armed_) return;
    const eng::Vec2 cs = GetScene().CanvasSize();
    // Converts the right-hand inset from screen pixels to canvas units on a height of 1080: 60 px
    // on a screen 1440 high becomes 45 units. The inner max avoids a division by zero when the
    // height is 0.
    const float inset = std::max(GetScene().camera().safeArea.right, 0.0f) * 1080.0f /
                        std::max(1, GetScene().camera().screenHeight);
    xBtn->owner->localPosition = {cs.x / 2 - 80 - inset, cs.y / 2 - 80, 0};
}

// Two passes are needed: the handles in running_ include delayed calls, which belong to no object,
// and the loop then clears whatever else still moves the listed objects.
void BoxOpenPanel::StopTweens() {
    for (auto& t : running_) t.Kill();
    running_.clear();
    auto& tweens = GetScene().tweens();
    for (eng::Object* o : {boxBtn->owner, static_cast<eng::Object*>(itemImage->owner), itemMaskObj,
                           flashImage->owner, lightImage->owner})
        tweens.KillTweens(o);
    // A fade stopped halfway would leave the flash over the screen at partial alpha, so it is
    // reset here rather than left to its completion callback.
    flashImage->color = eng::Color::White();
    flashImage->owner->SetActive(false);
}

// Fades the white cover between two alphas: 0 to 1 builds up, 1 to 0 dies away. Any running fade
// is killed first, so only the latest flash drives the image, and on completion the cover is
// hidden whatever alpha it reached.
void BoxOpenPanel::Flash(float from, float to, float seconds) {
    auto& tweens = GetScene().tweens();
    tweens.KillTweens(flashImage->owner);
    flashImage->owner->SetActive(true);
    flashImage->color = eng::Color::White().WithAlpha(from);
    eng::Image* flash = flashImage;
    running_.push_back(tweens.Fade(flashImage, to, seconds).OnComplete([flash] {
        flash->color = eng::Color::White();
        flash->owner->SetActive(false);
    }));
}

// The entrance shared by each draw and the legend card: the picture grows from smallVec to full
// size in 0.3 s under a flash that clears in 0.4 s.
void BoxOpenPanel::FlashAndGrow() {
    Flash(1, 0, 0.4f);
    itemImage->owner->localScale = smallVec;
    running_.push_back(GetScene().tweens().Scale(itemImage->owner, 1.0f, 0.3f).Ease(scaleEase));
}

void BoxOpenPanel::BoxBtnClick() {
    // Only the first tap counts; a second one during the shake would start another chain and so
    // another Reveal.
    if (step != Step::Waiting) return;
    step = Step::Shaking;
    Play("BoxOpen");
    boxBtn->interactable = false;
    auto& tw = GetScene().tweens();
    eng::Object* box = boxBtn->owner;
    // The shake: slow, faster, fastest, 3.4 s in all; the flash builds up from 1.5 s after the first swing.
    running_.push_back(tw.Rotate(box, leftVec, 0.15f).OnComplete([this, box] {
        auto& t = GetScene().tweens();
        // Each link of the chain adds its handle to running_ as it starts, so StopTweens can break
        // the shake at whatever stage it has reached and Reveal is then not called.
        running_.push_back(t.DelayedCall(1.5f, [this] {
            // This build-up starts at 1.65 s and would last until 4.65 s, but Reveal comes at 3.4
            // s and its own flash replaces it.
            Flash(0, 1, 3.0f);
            // Hides the rays at 0.15 + 1.5 + 1.7 = 3.35 s, just before the item appears at 3.4 s.
            running_.push_back(GetScene().tweens().DelayedCall(1.7f, [this] { lightImage->owner->SetActive(false); }));
        }));
        // The swings add up as 0.15 + 4 × 0.15 + 0.1 + 10 × 0.1 + 0.05 + 30 × 0.05 = 3.4 s. A
        // change to any time or loop count moves Reveal, and the two delays above have to be
        // matched to it.
        running_.push_back(t.Rotate(box, rightVec, 0.15f).Loops(4, eng::LoopType::Yoyo).OnComplete([this, box] {
            running_.push_back(GetScene().tweens().Rotate(box, leftVec, 0.1f).OnComplete([this, box] {
                running_.push_back(
                    GetScene().tweens().Rotate(box, rightVec, 0.1f).Loops(10, eng::LoopType::Yoyo).OnComplete([this, box] {
                        running_.push_back(GetScene().tweens().Rotate(box, leftVec, 0.05f).OnComplete([this, box] {
                            running_.push_back(GetScene()
                                                   .tweens()
                                                   .Rotate(box, rightVec, 0.05f)
                                                   .Loops(30, eng::LoopType::Yoyo)
                                                   .OnComplete([this] { Reveal(); }));
                        }));
                    }));
            }));
        }));
    }));
}

// Takes the box out of the pending count and rolls what it holds; Reveal and SpendBox both begin
// with it. It uses the GameManager unchecked, so callers must have made sure there is one.
void BoxOpenPanel::StartOpening() {
    GameManager* gm = GameManager::Instance;
    // An earlier opening that still owes draws is finished before this one takes its place.
    gm->shop().CheckItem();
    MyInfo& info = gm->myInfo;
    // A kind without a counter returns null and is skipped; the max keeps a counter already at 0
    // from going negative.
    if (int* pending = BoxRules::PendingCounter(info, boxid)) *pending = std::max(*pending - 1, 0);
    eng::Random& random = GetScene().random();
    const BoxRules::Opening opening = BoxRules::OpenAs(boxid, [&random](int a, int b) { return random.Range(a, b); });
    type = opening.type;
    cnt = opening.cnt;
    openCnt = 0;
    // The record starts with no further draws taken out of cnt. GetItem raises curcnt as they are
    // shown, and what is left between the two is still due.
    info.openItem = OpenItem{type, 0, cnt};
}

// Opens the box without any animation, for a panel closed before Reveal. It grants just the first
// draw and leaves curcnt at 0, so the CheckItem that follows in OnDisable finds all cnt others
// still due.
void BoxOpenPanel::SpendBox() {
    StartOpening();
    GameManager* gm = GameManager::Instance;
    eng::Random& random = GetScene().random();
    auto draw = [&random](int a, int b) { return random.Range(a, b); };
    // The first draw comes with the box itself; the check on closing grants the others.
    Draw first = BoxRules::DrawOne(type, 0, gm->myInfo, tables, draw);
    // A legend draw with no itemid only says that a legend is due; the card itself is picked
    // separately. RunDraw makes the same test, but goes through the animation first.
    if (first.kind == ItemType::legend && first.itemid.empty()) first = BoxRules::LegendCard(gm->myInfo, tables, draw);
    BoxRules::Grant(gm->myInfo, first);
    step = Step::Summary;
    gm->SetText();
    gm->SaveMyInfo();
}

void BoxOpenPanel::Reveal() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    StartOpening();
    // Shown before RunDraw, because a legend as the first draw hides the picture again behind the
    // turning mask.
    itemImage->owner->SetActive(true);
    FlashAndGrow();
    RunDraw();  // the first draw is not counted in curcnt: it is granted with the box itself
    boxBtn->owner->SetActive(false);
    titleText->owner->SetActive(false);
    nextBtn->owner->SetActive(true);
    countText->owner->SetActive(true);
    step = Step::Showing;
}

// Makes draw number openCnt, counted from 0. An ordinary draw is granted and shown at once; an
// unpicked legend goes to LegendProc, which does both later.
void BoxOpenPanel::RunDraw() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    eng::Random& random = GetScene().random();
    const Draw draw = BoxRules::DrawOne(type, openCnt, gm->myInfo, tables,
                                        [&random](int a, int b) { return random.Range(a, b); });
    if (draw.kind == ItemType::legend && draw.itemid.empty()) {
        LegendProc(1);
        return;
    }
    // Draw 0 belongs to the box itself, so only later draws count towards curcnt.
    GetItem(draw, openCnt > 0);
}

void BoxOpenPanel::NextBtnClick() {
    if (step != Step::Showing) return;
    Play("Button");
    itemResult->SetActive(false);
    FlashAndGrow();
    // The box gives cnt + 1 draws in all. With cnt = 2, Reveal shows the first, two taps show the
    // others, and the third tap finds openCnt at 2 and turns to the summary.
    if (openCnt >= cnt) {
        Play("ItemResult");
        // Lays the tiles out again for the number actually drawn, so that a short summary is
        // centred too.
        PlaceTiles(resultcnt);
        for (ItemResultPanel* tile : resultList) {
            tile->localScale = smallVec;
            GetScene().tweens().Scale(tile, 1.0f, 0.2f).Ease(scaleEase);
        }
        resultView->SetActive(true);
        itemImage->owner->SetActive(false);
        lightImage->owner->SetActive(false);
        nextBtn->owner->SetActive(false);
        countText->owner->SetActive(false);
        step = Step::Summary;
        return;
    }
    // Raised before RunDraw, which passes it on as the draw's index and derives from it whether
    // the draw counts.
    openCnt += 1;
    RunDraw();
}

void BoxOpenPanel::LegendProc(float volume) {
    step = Step::Legend;
    itemMaskObj->SetActive(true);
    itemMaskObj->localRotation = 0;
    itemImage->owner->SetActive(false);
    itemResult->SetActive(false);
    // Holds back taps while the card turns; a tap here would start the next draw before this one
    // has been granted.
    nextBtn->interactable = false;
    auto& tw = GetScene().tweens();
    // The card is picked and granted only when the 2 s turn completes, so the result is not known
    // to the record while the mask is still turning.
    running_.push_back(tw.Rotate(itemMaskObj, rot, 2.0f).Relative().Ease(rotEase).OnComplete([this, volume] {
        itemImage->owner->SetActive(true);
        FlashAndGrow();
        Play("GetLegend", volume);
        nextBtn->interactable = true;
        GameManager* gm = GameManager::Instance;
        if (!gm) return;
        eng::Random& random = GetScene().random();
        GetItem(BoxRules::LegendCard(gm->myInfo, tables, [&random](int a, int b) { return random.Range(a, b); }),
                openCnt > 0);
        itemMaskObj->SetActive(false);
        step = Step::Showing;
    }));
}

// The one place where a shown draw reaches the player's record. It grants first, since Grant also
// tells whether the item is new, then fills the big picture, the caption and the summary tile, and
// finally saves.
void BoxOpenPanel::GetItem(const Draw& draw, bool counts) {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    MyInfo& info = gm->myInfo;
    const bool isNew = BoxRules::Grant(info, draw);
    if (counts) info.openItem.curcnt += 1;

    ui::SetPicture(GetScene(), *itemImage, ItemPicture(draw), eng::Color::FromBytes(0xff, 0xc8, 0x3d),
                   eng::Shape::RoundedRect);
    itemImage->owner->SetActive(true);
    itemResult->SetDraw(draw, isNew);
    itemResult->SetActive(true);
    // Shows the position out of the whole box, first draw included: with cnt = 4 and openCnt = 2
    // it reads "3/5".
    countText->SetText(std::to_string(std::min(openCnt + 1, cnt + 1)) + "/" + std::to_string(cnt + 1));
    if (resultcnt < static_cast<int>(resultList.size())) {
        ItemResultPanel* tile = resultList[resultcnt];
        tile->SetDraw(draw, isNew);
        // The tile is switched on while its parent resultView is still hidden, so it comes into
        // view only with the summary.
        tile->SetActive(true);
    }
    // Counts draws even when no tile was left for them; the bounds test above and the clamp in
    // PlaceTiles rely on each other for that case.
    resultcnt += 1;
    gm->SetText();
    // Saved after each draw together with curcnt, so if the app quits between two taps, the draws
    // already shown are not due again.
    gm->SaveMyInfo();
}

// Works at any step, since OnDisable settles an untapped, shaking or half-shown box.
void BoxOpenPanel::XBtnClick() {
    Play("Button");
    SetActive(false);
}

// Reached from the summary, when the shown draws have brought curcnt up to cnt, so closing has no
// further draws of this box to grant.
void BoxOpenPanel::EndBtnClick() { SetActive(false); }

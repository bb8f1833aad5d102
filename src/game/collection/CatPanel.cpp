// The collection screen and its cards.
#include "game/collection/CatPanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/board/Board.h"
#include "game/collection/CardDescPanel.h"
#include "game/collection/CardRules.h"
#include "game/collection/CatChangePanel.h"
#include "game/collection/Collection.h"
#include "game/collection/CollectionKit.h"
#include "game/collection/LevelUpPanels.h"
#include "game/combat/ElementArt.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/ui/Anchors.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PanelStack.h"
#include "game/ui/UiKit.h"

using collectionkit::kGreen;
using collectionkit::kYellow;
using collectionkit::Play;

namespace {

const eng::Color kBack = eng::Color::FromBytes(0x2a, 0x20, 0x3c, 0xff);
const eng::Color kBand = eng::Color::FromBytes(0xff, 0xff, 0xff, 0x1c);
const eng::Color kBadgeRed = eng::Color::FromBytes(0xf0, 0x4d, 0x4d);
const eng::Color kLockGrey = eng::Color::FromBytes(0x8a, 0x80, 0x90);
const eng::Color kTabColor = eng::Color::FromBytes(0xff, 0xc8, 0x3d);

// The strip: a section per 960 units, its four cards 220 apart, and no more room at the ends than the
// gap between two sections. At position 0 the first section stands at the left of the view, at 1 the
// last at the right, and in between section k comes to the middle at position k / 6.
constexpr float kViewWidth = 1760, kViewHeight = 560;
// Four cards at steps of 220 with a width of 200 span 860 units, which fits the 900-unit band of a
// section.
constexpr float kSectionStep = 960, kCardStep = 220;
// 6720 units. Less the view's 1760 that leaves 4960 units of scroll travel between positions 0 and
// 1.
constexpr float kContentWidth = 7 * kSectionStep;


// Card ids of the strip: the upgrade cards first, then the cat cards in id order.
int CardAt(int index) { return index < 4 ? 24 + index : index - 4; }

// Measured from the middle of the content: section 0 is at -2880, section 3 at 0 and section 6 at
// 2880.
float SectionX(int k) { return -kContentWidth / 2 + kSectionStep / 2 + k * kSectionStep; }

}  // namespace

// ---- a card of the strip

void CardPanel::SetInfo() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // Looked up again on each call, so the tile follows the record's current entry. If there is
    // none, the tile keeps what it last showed.
    data = gm->collection().GetCardData(id);
    if (!data) return;
    levelText->SetText("LV." + std::to_string(data->level));
    maskImage->SetActive(!CardRules::IsOwned(*data));
    // At the cap the copy count no longer matters: the text turns to "Max", the bar is full and
    // the arrow goes away.
    if (!CardRules::CanLevel(*data)) {
        cntText->SetText("Max");
        upArrowImage->SetActive(false);
        fillImage->fillAmount = 1;
    } else {
        cntText->SetText(std::to_string(data->curCnt) + "/" + std::to_string(data->maxCnt));
        // Copies can exceed the need, so the share is clamped: 7 of 5 gives a full bar while the
        // text still reads "7/5". A need of 0 counts as full and avoids the division.
        fillImage->fillAmount =
            data->maxCnt > 0 ? std::clamp(static_cast<float>(data->curCnt) / data->maxCnt, 0.0f, 1.0f) : 1.0f;
        // The arrow speaks for copies alone; the stars a level costs are not looked at. The first
        // test keeps it off for a card without copies even if the need is 0.
        upArrowImage->SetActive(data->curCnt > 0 && data->curCnt >= data->maxCnt);
    }
}

// Polled each frame, so a level-up, sale or grant shows on the tile without anyone having to
// notify it.
void CardPanel::Update() { SetInfo(); }

// ---- the screen

CatPanel* CatPanel::Make(eng::Scene& scene, eng::Object* parent, CollectionShopLinks shopLinks) {
    auto* p = scene.Create<CatPanel>("CatPanel", parent ? parent : scene.CanvasRoot());
    // The parameter is moved from here, so the lines below must read p->shopLinks.
    p->shopLinks = std::move(shopLinks);
    auto* back = p->Add<eng::Image>();
    back->size = ui::kFullScreen;
    back->color = kBack;
    back->shape = eng::Shape::Rect;
    // May be null. The tiles then take the fallback colours and the main screen's mark is not
    // made.
    GameManager* gm = GameManager::Instance;

    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 54, eng::Color::White(), eng::TextStyle::Outline,
                                 {700, 80});
    p->titleText->outlineColor = ui::kInk;
    p->titleText->owner->localPosition = {0, 455, 0};

    // Builds a pill-shaped button with an icon and a number, and returns the button with its
    // label. The star counter gets a listener below; of the diamond counter only the label is
    // kept.
    auto counter = [&](const char* name, float x, const char* icon, eng::Color color) {
        auto btn = ui::MakeButton(scene, p, name, {230, 74}, eng::Color{0.1f, 0.07f, 0.14f, 0.85f}, "", nullptr);
        btn.image->cornerRadius = 0.5f;
        btn.object->localPosition = {x, 455, 0};
        auto* ic = ui::MakeImage(scene, btn.object, std::string(name) + "Icon", {74, 74}, color, icon,
                                 eng::Shape::Circle);
        ic->localPosition = {-95, 0, 0};
        ic->Get<eng::Image>()->raycastTarget = false;
        auto* label = ui::MakeLabel(scene, btn.object, std::string(name) + "Text", "0", 40, eng::Color::White(),
                                    eng::TextStyle::Outline, {160, 64});
        label->outlineColor = ui::kInk;
        label->owner->localPosition = {20, 0, 0};
        return std::pair{btn.button, label};
    };
    auto [starBtn, starLabel] = counter("StarBtn", -780, "icon/star", kYellow);
    starBtn->AddListener([p] { p->StarBtnClick(); });
    p->starText = starLabel;
    p->diaText = counter("Dia", -520, "icon/dia", eng::Color::FromBytes(0x5c, 0xc8, 0xf5)).second;

    // The tabs, one per section.
    for (int k = 0; k < kSectionCnt; ++k) {
        auto tab = ui::MakeButton(scene, p, "Tab" + std::to_string(k), {232, 78}, kTabColor, "ui/tab",
                                  [p, k] { p->ContentXMove(k); }, " ", 26);
        tab.label->wrap = true;  // the long section names take two lines
        // A fingertip's touch (44 CSS px on a phone) below the counters above them.
        tab.object->localPosition = {(k - 3) * 246.0f, 332, 0};
        // Put at the front of the listeners, so the click sounds before ContentXMove starts the
        // scroll.
        tab.button->onClick.insert(tab.button->onClick.begin(), [] { Play("Button"); });
        p->btnList[k] = tab.button;
        p->tabTexts[k] = tab.label;
        auto* badge = ui::MakeImage(scene, tab.object, "New", {46, 46}, kBadgeRed, "ui/dot", eng::Shape::Circle);
        badge->localPosition = {104, 30, 0};
        badge->Get<eng::Image>()->raycastTarget = false;
        // The label must stay a direct child of the badge, because SetNewText shows and hides the
        // badge through the label's parent.
        p->newTexts[k] = ui::MakeLabel(scene, badge, "NewText", "0", 28, eng::Color::White(), eng::TextStyle::Outline,
                                       {46, 40});
        p->newTexts[k]->outlineColor = ui::kInk;
    }

    // The strip.
    auto* view = ui::MakeImage(scene, p, "Scroll", {kViewWidth, kViewHeight}, eng::Color{1, 1, 1, 0.04f});
    view->localPosition = {0, -60, 0};
    p->Scroll = view->Add<eng::ScrollView>();
    p->Scroll->horizontal = true;
    p->Scroll->vertical = false;
    auto* content = scene.Create<eng::Object>("Content", view);
    p->Scroll->content = content;
    p->Scroll->contentSize = {kContentWidth, kViewHeight};
    for (int k = 0; k < kSectionCnt; ++k) {
        // 60 units narrower than the step, which leaves a gap of 60 between neighbouring bands.
        auto* band = ui::MakeImage(scene, content, "Section" + std::to_string(k), {kSectionStep - 60, 400}, kBand,
                                   "", eng::Shape::RoundedRect);
        band->localPosition = {SectionX(k), -10, 0};
        band->Get<eng::Image>()->raycastTarget = false;
    }
    // The frames of the deployed kinds lie behind the cards, a glow round each.
    for (int f = 0; f < 4; ++f) {
        // 24 units larger than a card both ways, so a rim of 12 shows on each side. There are
        // four, one per position of the line-up; SetOutLine places them.
        auto* frame = ui::MakeImage(scene, content, "Focus" + std::to_string(f), {224, 284}, kYellow, "",
                                    eng::Shape::RoundedRect);
        frame->Get<eng::Image>()->raycastTarget = false;
        frame->SetActive(false);
        p->focusImages[f] = frame;
    }
    // Indexed by id / 4, so the order has to follow the blocks of four cat card ids.
    static const char* const kElements[] = {"fire", "poison", "ice", "wind", "electric", "dark"};
    for (int i = 0; i < 28; ++i) {
        // Index 0..3 gives cards 24..27, index 4 gives card 0 and index 27 gives card 23. That way
        // i / 4 is the same section number that CardRules::Section returns for the id.
        const int id = CardAt(i);
        const bool cat = CardRules::IsCatCard(id);
        auto* tile = scene.Create<CardPanel>("Card" + std::to_string(id), content);
        tile->id = id;
        // The four cards sit at -330, -110, 110 and 330 from the section's middle. Index 9 is card
        // 5 in section 2: -960 - 110 = -1070.
        tile->localPosition = {SectionX(i / 4) + (i % 4 - 1.5f) * kCardStep, -10, 0};
        tile->backImage = tile->Add<eng::Image>();
        tile->backImage->size = {200, 260};
        // The place within the element's four cards picks the frame; upgrade cards all use frame
        // 0.
        const int rarity = cat ? id % 4 : 0;
        const eng::Color rc = gm && rarity < static_cast<int>(gm->rarityColors.size()) ? gm->rarityColors[rarity]
                                                                                        : eng::Color::White();
        ui::SetPicture(scene, *tile->backImage, "card/frame/" + std::to_string(rarity), rc, eng::Shape::RoundedRect);
        auto* btn = tile->Add<eng::Button>();
        // An unowned cat card still opens its description, while ShowItemDescPanel turns down an
        // unowned upgrade card.
        btn->AddListener([p, id, cat] {
            if (cat)
                p->ShowCardDescPanel(id);
            else
                p->ShowItemDescPanel(id);
        });
        // Colour entries for elements start at 1, hence the + 1. Upgrade cards have no element and
        // take yellow, as does an id beyond the table.
        const eng::Color typeColor =
            gm && cat && id / 4 + 1 < static_cast<int>(gm->typeColors.size()) ? gm->typeColors[id / 4 + 1] : kYellow;
        if (cat) {
            auto* outline = ui::MakeImage(scene, tile, "Outline", {200, 260}, typeColor,
                                          std::string("card/outline/") + kElements[id / 4]);
            outline->Get<eng::Image>()->raycastTarget = false;
        }
        tile->itemImage = ui::MakeImage(scene, tile, "Item", {150, 150}, typeColor,
                                        cat ? "cat/" + std::to_string(id) : "card/upgrade/" + std::to_string(id - 24),
                                        eng::Shape::Circle)
                              ->Get<eng::Image>();
        tile->itemImage->owner->localPosition = {0, 18, 0};
        tile->itemImage->raycastTarget = false;
        if (cat) {
            // The element by its shape too, over the outline's corner.
            tile->elementMark = ui::MakeImage(scene, tile, "ElementMark", {58, 58}, typeColor,
                                              ElementMarkPicture(id / 4 + 1), eng::Shape::Circle)
                                    ->Get<eng::Image>();
            tile->elementMark->owner->localPosition = {72, 100, 0};
            tile->elementMark->raycastTarget = false;
        }
        tile->levelText = ui::MakeLabel(scene, tile, "Level", "LV.1", 30, eng::Color::White(), eng::TextStyle::Outline,
                                        {180, 40});
        tile->levelText->outlineColor = ui::kInk;
        tile->levelText->owner->localPosition = {0, 105, 0};
        auto* bar = ui::MakeImage(scene, tile, "Bar", {170, 34}, eng::Color::FromBytes(0x40, 0x34, 0x48),
                                  "ui/slider_back");
        bar->localPosition = {0, -95, 0};
        bar->Get<eng::Image>()->raycastTarget = false;
        // Starts as a whole bar; SetInfo cuts it to length through fillAmount.
        tile->fillImage = ui::MakeImage(scene, bar, "Fill", {170, 34}, kGreen, "ui/slider_fill")->Get<eng::Image>();
        tile->fillImage->fillMethod = eng::FillMethod::Horizontal;
        tile->fillImage->raycastTarget = false;
        tile->cntText = ui::MakeLabel(scene, bar, "Cnt", "0/0", 26, eng::Color::White(), eng::TextStyle::Outline,
                                      {170, 34});
        tile->cntText->outlineColor = ui::kInk;
        tile->upArrowImage = ui::MakeImage(scene, tile, "UpArrow", {44, 44}, kGreen, "ui/arrow_up");
        tile->upArrowImage->localPosition = {-78, -60, 0};
        tile->upArrowImage->Get<eng::Image>()->raycastTarget = false;
        // Made after the tile's other parts so that it dims them all, and kept out of touch
        // handling so the tile's button still works beneath it.
        tile->maskImage =
            ui::MakeImage(scene, tile, "Mask", {200, 260}, eng::Color{0.08f, 0.06f, 0.1f, 0.62f}, "",
                          eng::Shape::RoundedRect);
        tile->maskImage->Get<eng::Image>()->raycastTarget = false;
        p->cardPanels.push_back(tile);
    }
    // The cover is made after the tiles and so lies over them. Unlike its icon it is not taken out
    // of touch handling, which keeps the cards beneath from being tapped.
    auto lock = [&](int k, eng::Object*& cover, eng::Label*& label) {
        cover = ui::MakeImage(scene, content, "Lock" + std::to_string(k), {kSectionStep - 60, 420},
                              eng::Color{0.05f, 0.04f, 0.07f, 0.88f}, "", eng::Shape::RoundedRect);
        cover->localPosition = {SectionX(k), -10, 0};
        auto* icon = ui::MakeImage(scene, cover, "Icon", {110, 110}, kLockGrey, "ui/lock", eng::Shape::Circle);
        icon->localPosition = {0, 50, 0};
        icon->Get<eng::Image>()->raycastTarget = false;
        label = ui::MakeLabel(scene, cover, "Text", "", 44, eng::Color::White(), eng::TextStyle::Outline, {700, 64});
        label->outlineColor = ui::kInk;
        label->owner->localPosition = {0, -60, 0};
    };
    // Sections 5 and 6 are elements 4 and 5, that is cat cards 16..19 and 20..23.
    lock(5, p->lock201, p->text201);
    lock(6, p->lock301, p->text301);

    p->flashImage = ui::MakeImage(scene, p, "Flash", ui::kFullScreen, eng::Color::White(), "", eng::Shape::Rect)
                        ->Get<eng::Image>();
    p->flashImage->raycastTarget = false;
    p->flashImage->owner->SetActive(false);

    p->xBtn = ui::MakeCloseButton(scene, p, {880, 455}, [p] { p->xBtnClick(); }, 96).button;

    // The panels a card opens, over the screen.
    p->descPanel = CardDescPanel::Make(scene, p, false, p->shopLinks.showWarning);
    p->itemdescPanel = CardDescPanel::Make(scene, p, true, p->shopLinks.showWarning);
    p->catChangePanel = CatChangePanel::Make(scene, p);
    p->sellPanel = SellPanel::Make(scene, p);
    p->diaLevelupPanel = DiaLevelupPanel::Make(scene, p);
    p->levelupResultPanel = LevelupResultPanel::Make(scene, p);
    // The back pointers are set once each Make has returned, so the panels cannot rely on catPanel
    // while they are being built.
    for (CardDescPanel* d : {p->descPanel, p->itemdescPanel}) d->catPanel = p;
    p->catChangePanel->catPanel = p;
    p->sellPanel->catPanel = p;
    p->diaLevelupPanel->catPanel = p;

    // The collection button's new-card mark on the main screen.
    if (gm && gm->panelStack().mainScreen && gm->panelStack().mainScreen->catBtn) {
        // This mark hangs on the main screen's button and not under this panel, so it stays
        // visible while the collection is closed. OnDisable brings it up to date.
        gm->collection().catNewObj =
            ui::MakeImage(scene, gm->panelStack().mainScreen->catBtn->owner, "CatNewObj", {34, 34}, kBadgeRed,
                          "ui/dot", eng::Shape::Circle);
        gm->collection().catNewObj->localPosition = {40, 40, 0};
        gm->collection().catNewObj->Get<eng::Image>()->raycastTarget = false;
        gm->collection().catNewObj->SetActive(gm->collection().CheckNewCat());
    }

    p->SetActive(false);
    // Set after the switch-off above; otherwise the OnDisable of that call would already update
    // the board and save the record.
    p->armed_ = true;
    return p;
}

// The borders lie halfway between the stops k / 6 that ContentXMove scrolls to, at 1/12, 3/12 and
// so on up to 11/12. Position 0.2 is past 1/12 but below 3/12, so it is section 1. Positions
// outside 0..1 fall to the first or last section.
int CatPanel::SectionAt(float pos) {
    for (int k = 0; k < kSectionCnt - 1; ++k)
        if (pos < (2 * k + 1) / 12.0f) return k;
    return kSectionCnt - 1;
}

void CatPanel::OnEnable() {
    if (!armed_) return;
    GameManager* gm = GameManager::Instance;
    SetAsLastSibling();
    GameManager::isStop = true;
    if (gm) {
        shown_[0] = gm->myInfo.star;
        shown_[1] = gm->myInfo.diamond;
        // One rebirth opens both sections whatever the stage. Without one, stage 200 still locks
        // the first and stage 201 opens it. This is worked out at opening only, not while the
        // screen is up.
        const bool reborn = gm->myInfo.rebirthCnt > 0;
        lock201->SetActive(!reborn && gm->myInfo.stage <= 200);
        lock301->SetActive(!reborn && gm->myInfo.stage <= 300);
    }
    // Back to the upgrade cards, so the next Update counts section 0 as seen and clears its
    // new-card count.
    Scroll->SetNormalizedPosition({0, 0});
    SetOutLine();
    SetText();
    // Filled at once, so the tiles do not wait for their own Update to drop old values.
    for (CardPanel* tile : cardPanels) tile->SetInfo();
}

void CatPanel::Update() {
    if (!armed_) return;
    // Set again each frame, so the game stays stopped even if something else clears the flag while
    // the screen is open.
    GameManager::isStop = true;
    // Must run before SetBtnColorSet, which zeroes the count of the section in view. In this order
    // the badge shows its number for one more frame and disappears in the next.
    SetNewText();
    section = SectionAt(Scroll->GetNormalizedPosition().x);
    // The nearest section counts as seen, also while a scroll is only passing it.
    SetBtnColorSet(section);
    if (auto* tm = TextManager::Instance) titleText->SetText(tm->GetUpgrade(4 + section));
}

void CatPanel::OnDisable() {
    // Nothing is saved or refreshed for a screen that was never finished or is being destroyed.
    if (!armed_ || IsDestroyed()) return;
    // Panels opened from a card are closed along with the screen, so none is still open when it
    // next appears. The casts give the list a single element type.
    for (eng::Object* o : {static_cast<eng::Object*>(descPanel), static_cast<eng::Object*>(itemdescPanel),
                           static_cast<eng::Object*>(catChangePanel), static_cast<eng::Object*>(diaLevelupPanel),
                           static_cast<eng::Object*>(sellPanel), static_cast<eng::Object*>(levelupResultPanel)})
        if (o && o->activeSelf()) o->SetActive(false);
    // A count-up may stop halfway here; OnEnable sets the shown amounts from the record again.
    for (auto& h : countUp_) StopRoutine(h);
    GameManager::isStop = false;
    if (GameManager* gm = GameManager::Instance) {
        // Levels gained here may have raised the summon grade or the make slots on the record, so
        // those are brought up to date on leaving, before the save.
        gm->collection().MakeGradeUp();
        gm->board().SetMakeSlot();
        gm->SetText();
        gm->SaveMyInfo();  // the new-card counts cleared by looking
        if (gm->collection().catNewObj) gm->collection().catNewObj->SetActive(gm->collection().CheckNewCat());
    }
}

void CatPanel::SetText() {
    GameManager* gm = GameManager::Instance;
    if (gm) {
        starText->SetText(std::to_string(gm->myInfo.star));
        diaText->SetText(std::to_string(gm->myInfo.diamond));
        // Kept equal to the labels, so that the next IncreaseMoney counts up from the number on
        // screen.
        shown_[0] = gm->myInfo.star;
        shown_[1] = gm->myInfo.diamond;
    }
    if (auto* tm = TextManager::Instance) {
        // 201 and 301 are the first stages at which OnEnable leaves the two covers off.
        text201->SetText(tm->GetOther(TextManager::kStageNumberRow, {"201"}));
        text301->SetText(tm->GetOther(TextManager::kStageNumberRow, {"301"}));
        for (int k = 0; k < kSectionCnt; ++k) tabTexts[k]->SetText(tm->GetUpgrade(4 + k));
    }
}

void CatPanel::SetNewText() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    for (int k = 0; k < kSectionCnt; ++k) {
        // A list shorter than the seven sections reads as 0 for the rest.
        const int n = k < static_cast<int>(gm->myInfo.newCnt.size()) ? gm->myInfo.newCnt[k] : 0;
        // The parent is the badge, so the dot and its number go together.
        newTexts[k]->owner->GetParent()->SetActive(n > 0);
        newTexts[k]->SetText(std::to_string(n));
    }
}

// Besides colouring the tabs this marks section k as seen, so calling it has an effect on the
// record. The change is written out when OnDisable saves.
void CatPanel::SetBtnColorSet(int k) {
    GameManager* gm = GameManager::Instance;
    for (int i = 0; i < kSectionCnt; ++i) {
        auto* img = btnList[i]->owner->Get<eng::Image>();
        // Without art the colour itself is what the player sees, so it switches between yellow and
        // grey. With art it tints the picture: white leaves it as drawn and 0.55 darkens it.
        if (!ui::HasArt(GetScene()))
            img->color = i == k ? kTabColor : kLockGrey;
        else
            img->color = i == k ? eng::Color::White() : eng::Color{0.55f, 0.55f, 0.55f, 1};
    }
    if (gm && k >= 0 && k < static_cast<int>(gm->myInfo.newCnt.size())) gm->myInfo.newCnt[k] = 0;
}

void CatPanel::ContentXMove(int k) {
    // Seven sections make six steps, so tab 2 scrolls to 2 / 6 = 0.333. Update then picks up the
    // section from the position; nothing is set here.
    GetScene().tweens().ScrollTo(Scroll, {std::clamp(k, 0, kSectionCnt - 1) / 6.0f, 0}, 0.3f);
}

void CatPanel::SetOutLine() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // All frames go off first, so a line-up with fewer kinds leaves no frame on a card that is no
    // longer deployed.
    for (eng::Object* f : focusImages) f->SetActive(false);
    int next = 0;
    const auto& sel = gm->myInfo.selectCats;
    // Frames are handed out in strip order, not by position in the line-up, so a frame's index
    // says nothing about the position its kind holds.
    for (CardPanel* tile : cardPanels) {
        if (std::find(sel.begin(), sel.end(), tile->id) == sel.end()) continue;
        // If more than four tiles match, the further ones reuse the last frame instead of reading
        // past the array.
        eng::Object* frame = focusImages[std::min(next, 3)];
        ++next;
        frame->SetActive(true);
        // Frames and tiles are both children of the content, so the local position can be copied
        // as it is.
        frame->localPosition = tile->localPosition;
    }
}

void CatPanel::ShowCardDescPanel(int id) {
    GameManager* gm = GameManager::Instance;
    CardData* card = gm ? gm->collection().GetCardData(id) : nullptr;
    if (!card) return;
    // Set before the panel is switched on, as is the id, so that its OnEnable finds both in place.
    descPanel->nothave = card->curCnt <= 0 && card->level == 1;
    Play("Button");
    descPanel->id = id;
    // Switching an open panel off and on makes it run its enable step again for the new id.
    if (descPanel->activeSelf()) descPanel->SetActive(false);
    descPanel->SetActive(true);
}

void CatPanel::ShowItemDescPanel(int id) {
    GameManager* gm = GameManager::Instance;
    CardData* card = gm ? gm->collection().GetCardData(id) : nullptr;
    // An upgrade card without a copy and still at level 1 does not react, not even with a sound.
    // That is why nothave can be plainly false below.
    if (!card || !CardRules::IsOwned(*card)) return;
    Play("Button");
    itemdescPanel->nothave = false;
    itemdescPanel->id = id;
    if (itemdescPanel->activeSelf()) itemdescPanel->SetActive(false);
    itemdescPanel->SetActive(true);
}

void CatPanel::StarBtnClick() {
    Play("Button");
    // The link is optional; without it the button only clicks.
    if (shopLinks.openStarShop) shopLinks.openStarShop();
}

void CatPanel::xBtnClick() {
    Play("Button");
    // OnDisable does the rest: it closes the inner panels, lets the game run on and saves.
    SetActive(false);
}

void CatPanel::DiaLevelUpBtnClick() {
    // Passes the press to whichever description panel is open, the cat card's first. With neither
    // open nothing is paid.
    if (descPanel->activeSelf())
        descPanel->DiaLevelUpBtnClick();
    else if (itemdescPanel->activeSelf())
        itemdescPanel->DiaLevelUpBtnClick();
}

// 0 counts the stars and 1 the diamonds; other values are ignored. Call it after the record has
// been raised, since the goal is read from there.
void CatPanel::IncreaseMoney(int which) {
    if (which != 0 && which != 1) return;
    // Two routines on one counter would both add to shown_, so the earlier one ends first. The new
    // one goes on from the amount it had reached.
    StopRoutine(countUp_[which]);
    if (!IsActiveInHierarchy()) return;
    countUp_[which] = StartRoutine(IncreaseMoneyCor(which));
}

eng::Routine CatPanel::IncreaseMoneyCor(int which) {
    GameManager* gm = GameManager::Instance;
    if (!gm) co_return;
    eng::Label* label = which == 0 ? starText : diaText;
    // Counted in doubles, exact for every int, so the label ends on the record itself.
    const int target = which == 0 ? gm->myInfo.star : gm->myInfo.diamond;
    // Twice the gap per second, so a rise takes about half a second whatever its size: from 100 to
    // 300 it runs at 400 a second. After a fall the loop is skipped and the label jumps to the new
    // amount.
    const double speed = (target - shown_[which]) * 2;
    while (shown_[which] < target) {
        label->SetText(std::to_string(static_cast<long long>(shown_[which])));
        co_await eng::NextFrame();
        // Unscaled time, so the count keeps running when the game's time scale is 0.
        shown_[which] += speed * GetScene().clock().unscaledDeltaTime;
    }
    // The last step can overshoot, so the exact goal is set before the final text.
    shown_[which] = target;
    label->SetText(std::to_string(target));
}

void CatPanel::Flash() {
    auto& tweens = GetScene().tweens();
    // A fade still running would go on lowering the alpha, and its end would switch off the flash
    // that starts now.
    tweens.KillTweens(flashImage->owner);
    flashImage->owner->SetActive(true);
    // The inner panels are made after the flash image, so it has to move to the front to cover
    // them.
    flashImage->owner->SetAsLastSibling();
    flashImage->color = eng::Color::White().WithAlpha(0.8f);
    eng::Image* flash = flashImage;
    tweens.Fade(flashImage, 0, 0.4f).OnComplete([flash] {
        // The fade ends at alpha 0, so full white is put back before the image is switched off.
        flash->color = eng::Color::White();
        flash->owner->SetActive(false);
    });
}

// The house advert card.
#include "game/ads/HouseAd.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "engine/Prefs.h"
#include "game/audio/AudioManager.h"
#include "game/localisation/TextManager.h"
#include "game/promo/MoreGame.h"
#include "game/ui/Anchors.h"
#include "game/ui/UiKit.h"

namespace {

// Builds a hidden full-screen card once and reuses it for each house advert. Show picks the next
// card in turn, stores the caller's callback and starts the countdown; Update runs it down in real
// time, and the close button can cut it short. Both ways lead to End, which hides the card and
// reports the result once. The active state of the object doubles as the sign that an advert is
// running.
const eng::Color kBoostColors[4] = {
    eng::Color::FromBytes(0xff, 0xb0, 0x20), eng::Color::FromBytes(0xff, 0x6b, 0x3d),
    eng::Color::FromBytes(0x5c, 0xc8, 0xf5), eng::Color::FromBytes(0x96, 0xd1, 0x3a)};
// Title rows of the four boosts, by boost id.
constexpr int kBoostTitleRows[4] = {3, 4, 39, 5};

}  // namespace

// At most two sibling games get cards, ahead of the four boosts. With two names, cards 0 and 1 are
// games and 2 to 5 are boosts; with none, the boosts are 0 to 3.
HouseAd* HouseAd::Make(eng::Scene& scene, eng::Object* parent, const std::vector<std::string>& siblingGames) {
    auto* ad = scene.Create<HouseAd>("HouseAd", parent);
    for (size_t i = 0; i < siblingGames.size() && i < 2; ++i)
        ad->cards.push_back({"promo/" + std::to_string(i),
                             i == 0 ? eng::Color::FromBytes(0xff, 0x8f, 0x6b) : eng::Color::FromBytes(0x6b, 0xb8, 0x7a),
                             siblingGames[i], -1, true, static_cast<int>(i)});
    for (int b = 0; b < 4; ++b)
        ad->cards.push_back({"ui/boost/" + std::to_string(b), kBoostColors[b], "", kBoostTitleRows[b], false, -1});

    // The backdrop covers the whole screen and takes every touch.
    ad->backdrop = ad->Add<eng::Image>();
    ad->backdrop->shape = eng::Shape::Rect;
    ad->backdrop->color = {0.08f, 0.05f, 0.1f, 0.92f};
    ad->backdrop->size = ui::kFullScreen;

    auto* card = ui::MakeImage(scene, ad, "Card", {820, 620}, ui::kPanelColor, ui::kPlainPanelPicture);
    card->Get<eng::Image>()->cornerRadius = 0.08f;
    auto* badge = ui::MakeImage(scene, card, "AdBadge", {96, 96}, eng::Color::FromBytes(0xff, 0xc8, 0x3d), "ui/ad",
                                eng::Shape::Circle);
    badge->localPosition = {-340, 240, 0};
    badge->Get<eng::Image>()->raycastTarget = false;
    auto* pic = ui::MakeImage(scene, card, "Picture", {250, 250}, eng::Color::White(), "", eng::Shape::RoundedRect);
    pic->localPosition = {0, 95, 0};
    ad->picture = pic->Get<eng::Image>();
    ad->picture->raycastTarget = false;
    ad->titleText = ui::MakeLabel(scene, card, "TitleText", "", 60, ui::kInk, eng::TextStyle::Plain, {700, 80});
    ad->titleText->owner->localPosition = {0, -80, 0};
    ad->captionText = ui::MakeLabel(scene, card, "CaptionText", "", 36, ui::kInk, eng::TextStyle::Plain, {700, 50});
    ad->captionText->owner->localPosition = {0, -140, 0};

    // The countdown: a gauge that fills and the seconds left beside it.
    auto* gauge = ui::MakeImage(scene, card, "CountGauge", {520, 40}, eng::Color::FromBytes(0xd8, 0xcc, 0xbd),
                                "ui/gauge_back");
    gauge->localPosition = {40, -230, 0};
    gauge->Get<eng::Image>()->raycastTarget = false;
    auto* fill = ui::MakeImage(scene, gauge, "CountFill", {520, 40}, eng::Color::FromBytes(0x7c, 0xc8, 0x4a),
                               "ui/gauge_fill");
    ad->countFill = fill->Get<eng::Image>();
    ad->countFill->fillMethod = eng::FillMethod::Horizontal;
    ad->countFill->raycastTarget = false;
    auto* ring = ui::MakeImage(scene, card, "CountRing", {84, 84}, eng::Color::FromBytes(0x3b, 0x2a, 0x3f), "",
                               eng::Shape::Circle);
    ring->localPosition = {-270, -230, 0};
    ring->Get<eng::Image>()->raycastTarget = false;
    ad->countText = ui::MakeLabel(scene, ring, "CountText", "", 46, eng::Color::White(), eng::TextStyle::Plain, {84, 84});

    auto close = ui::MakeButton(scene, card, "CloseBtn", {90, 90}, eng::Color::FromBytes(0xf0, 0x6a, 0x5a), "ui/close",
                                [ad] { ad->CloseBtnClick(); }, ui::HasArt(scene) ? "" : "X", 44, eng::Shape::Circle);
    close.object->localPosition = {400, 300, 0};
    ad->closeBtn = close.object;
    // IsShowing reads the active state, so the new card must start hidden.
    ad->SetActive(false);
    return ad;
}

void HouseAd::Show(float seconds, std::function<void(ads::ShowResult)> onResult) {
    onResult_ = std::move(onResult);
    // A length of zero or less becomes 5, which also keeps ShowCount from dividing by zero.
    seconds_ = seconds > 0 ? seconds : 5;
    remaining_ = seconds_;
    if (!cards.empty()) {
        // The next card in turn; a sibling game the player has installed from its recommendation is
        // not promoted again.
        auto installed = [this](const Card& c) {
            // Boost cards never count as installed, and the id is checked against the key list
            // before it is used as an index.
            return c.siblingGame && c.sibling < static_cast<int>(MoreGame::kCounterKeys.size()) &&
                   GetScene().prefs().GetInt(MoreGame::kCounterKeys[static_cast<size_t>(c.sibling)], 0) ==
                       MoreGame::kInstalled;
        };
        // The count of tries ends the search after one full round. With both games installed and
        // nextCard at 0, it moves to 2, shows the first boost and leaves nextCard at 3.
        for (size_t tries = 0; tries < cards.size() && installed(cards[static_cast<size_t>(nextCard)]); ++tries)
            nextCard = (nextCard + 1) % static_cast<int>(cards.size());
        const Card& c = cards[static_cast<size_t>(nextCard) % cards.size()];
        nextCard = (nextCard + 1) % static_cast<int>(cards.size());
        std::string art = c.picture;
        // The cross-promotion's own picture replaces the card's default one when that panel exists
        // and has an entry for this id.
        if (c.siblingGame && MoreGame::Instance && c.sibling < static_cast<int>(MoreGame::Instance->gameSprites.size()))
            art = MoreGame::Instance->gameSprites[static_cast<size_t>(c.sibling)];
        ui::SetPicture(GetScene(), *picture, art, c.color, eng::Shape::RoundedRect);
        auto* tm = TextManager::Instance;
        // A card's own name wins over its text row; without a text manager the title stays empty.
        titleText->SetText(!c.title.empty() ? c.title : (tm ? tm->GetOther(c.titleRow) : std::string()));
        const bool korean = TextManager::currentLanguage == static_cast<int>(Language::Korean);
        // The recommendation's own caption, as the sibling-game panel words it.
        captionText->SetText(c.siblingGame ? (korean ? "추천 게임" : "More Game") : "");
    }
    SetActive(true);
    SetAsLastSibling();  // over every panel
    // Draws the full count now, so the card does not open with the numbers of the previous advert.
    ShowCount();
}

void HouseAd::ShowCount() {
    // With 5 seconds in all and 1.2 left, the gauge stands at 0.76 and the text reads 2. Rounding
    // up keeps 0 off the label until the time has run out.
    countFill->fillAmount = std::clamp(1.0f - remaining_ / seconds_, 0.0f, 1.0f);
    countText->SetText(std::to_string(static_cast<int>(std::ceil(std::max(remaining_, 0.0f)))));
}

void HouseAd::Update() {
    // A panel that opens meanwhile goes in front of its siblings: the advert stays above it.
    if (GetParent() && GetSiblingIndex() != GetParent()->GetChildCount() - 1) SetAsLastSibling();
    // Unscaled time lets the countdown go on while the game's time scale is 0.
    remaining_ -= GetScene().clock().unscaledDeltaTime;
    ShowCount();
    if (remaining_ <= 0) End(ads::ShowResult::Finished);
}

void HouseAd::CloseBtnClick() {
    // Once the advert has ended, a further press must not play the sound or report a second
    // result.
    if (!IsShowing()) return;
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
    End(ads::ShowResult::Skipped);
}

// The callback is moved out and the card hidden before the call, because the callback may lead to
// another Show. That Show then finds the card free, and the new callback it stores is not cleared
// here.
void HouseAd::End(ads::ShowResult result) {
    auto done = std::move(onResult_);
    onResult_ = nullptr;
    SetActive(false);
    if (done) done(result);
}

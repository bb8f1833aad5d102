// Helpers shared by the shop's screens.
#include "game/shop/ShopKit.h"

#include <charconv>
#include <functional>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/ui/Anchors.h"
#include "game/ui/UiKit.h"

namespace shopkit {

// Turns currency codes, item ids and card ids into the pictures, colours and names the shop's
// screens show, and builds the full-screen back and the money counter. The lookups keep no state,
// so they can be called in any order. The sound and text helpers do without their managers: with
// no AudioManager nothing plays, and with no TextManager the text is empty.
void PlayButton() {
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
}

std::string Text(TextType type, int row) {
    return TextManager::Instance ? TextManager::Instance->Get(type, row) : std::string();
}

// Any code other than 0 counts as diamonds, here and in CurrencyColor, so the two must change
// together.
const char* CurrencyPicture(int priceType) {
    return priceType == 0 ? "icon/star" : "icon/dia";
}

eng::Color CurrencyColor(int priceType) {
    return priceType == 0 ? kStarColor : kDiaColor;
}

void ShowCurrency(eng::Scene& scene, eng::Image& image, int priceType) {
    ui::SetPicture(scene, image, CurrencyPicture(priceType), CurrencyColor(priceType), eng::Shape::Circle);
}

// The named ids are tested first; "dia" is a heap of diamonds while "diamond" is a box. The rest
// must be a whole decimal number from 0 to 27: "25" gives card/upgrade/1, while "7x" and "28" give
// an empty path.
std::string ItemPicture(const std::string& itemID) {
    if (itemID == "star") return "icon/star_pile";
    if (itemID == "dia") return "icon/dia_pile";
    if (itemID == "free") return "box/0";
    if (itemID == "gold") return "box/1";
    if (itemID == "diamond") return "box/2";
    if (itemID == "legend") return "box/3";
    int id = -1;
    auto [ptr, ec] = std::from_chars(itemID.data(), itemID.data() + itemID.size(), id);
    if (ec != std::errc() || ptr != itemID.data() + itemID.size() || id < 0 || id > 27) return "";
    return id >= 24 ? "card/upgrade/" + std::to_string(id - 24) : "cat/" + std::to_string(id);
}

// There is no range check here: 23 reads cat row 23 and 24 reads upgrade row 0.
std::string CardName(int cardID) {
    return cardID > 23 ? Text(TextType::upgrade, cardID - 24) : Text(TextType::cat, cardID);
}

eng::Image* FullScreenBack(eng::Scene& scene, eng::Object* screen) {
    // 2560 x 1440 covers every canvas from 4:3 (1920 x 1440) to 21:9 (2520 x 1080) at the picture's shape.
    auto* picture = ui::MakeImage(scene, screen, "Background", {2560, 1440}, eng::Color::FromBytes(0xa8, 0xd8, 0x7a),
                                  "bg/0", eng::Shape::Rect);
    // The veil made next is the one meant to take touches, so the picture lets them through.
    picture->Get<eng::Image>()->raycastTarget = false;
    ui::MakeImage(scene, screen, "Back", ui::kFullScreen, kBackdrop, "", eng::Shape::Rect);
    return picture->Get<eng::Image>();
}

eng::Label* Counter(eng::Scene& scene, eng::Object* parent, const std::string& name, eng::Vec2 pos,
                    int priceType) {
    auto* root = ui::MakeImage(scene, parent, name, {220, 70}, eng::Color{0.16f, 0.11f, 0.2f, 0.8f}, "",
                               eng::Shape::RoundedRect);
    root->Get<eng::Image>()->cornerRadius = 0.5f;
    root->Get<eng::Image>()->raycastTarget = false;
    root->localPosition = {pos.x, pos.y, 0};
    auto* icon = ui::MakeImage(scene, root, name + "Icon", {72, 72}, CurrencyColor(priceType),
                               CurrencyPicture(priceType), eng::Shape::Circle);
    icon->localPosition = {-90, 0, 0};
    icon->Get<eng::Image>()->raycastTarget = false;
    auto* label = ui::MakeLabel(scene, root, name + "Text", "0", 40, eng::Color::White(),
                                eng::TextStyle::Outline, {150, 64});
    label->outlineColor = ui::kInk;
    label->owner->localPosition = {22, 0, 0};
    return label;
}

}  // namespace shopkit


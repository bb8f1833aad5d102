// Small helpers the shop's screens share: the button sound, text rows, currency pictures and the
// standard panel frame.
#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"
#include "game/localisation/TextManager.h"

namespace eng {
class Image;
class Label;
class Object;
class Scene;
}  // namespace eng

namespace shopkit {

inline const eng::Color kGold = eng::Color::FromBytes(0xff, 0xc8, 0x3d);
inline const eng::Color kGreen = eng::Color::FromBytes(0x7c, 0xc8, 0x4a);
inline const eng::Color kRed = eng::Color::FromBytes(0xf0, 0x6a, 0x5a);
inline const eng::Color kStarColor = eng::Color::FromBytes(0xff, 0xd2, 0x3f);
inline const eng::Color kDiaColor = eng::Color::FromBytes(0x5c, 0xc8, 0xf5);
inline const eng::Color kBackdrop = eng::Color::FromBytes(30, 24, 48, 215);

void PlayButton();
std::string Text(TextType type, int row);
// The picture of a price's currency: stars (0) or diamonds (1).
const char* CurrencyPicture(int priceType);
eng::Color CurrencyColor(int priceType);
// Shows `picture` on `image` (or its colour when the art is missing).
void ShowCurrency(eng::Scene& scene, eng::Image& image, int priceType);
// The picture of a shop item: a box, a heap of stars or diamonds, a cat or an upgrade card.
std::string ItemPicture(const std::string& itemID);
// The name of a card id: the "cat" row of a cat kind, the "upgrade" row id − 24 of an upgrade card.
std::string CardName(int cardID);
// The back of a full screen under `screen`: the chosen background, covering the screen at every shape,
// under a dark veil that takes every touch. Returns the picture, which the shop adds to `Shop::bgs`
// so that it follows the choice.
eng::Image* FullScreenBack(eng::Scene& scene, eng::Object* screen);
// A money counter (icon and number) under `parent` at `pos`.
eng::Label* Counter(eng::Scene& scene, eng::Object* parent, const std::string& name, eng::Vec2 pos,
                    int priceType);

}  // namespace shopkit

// The shop's rules that need no scene: paying and granting a purchase on the record as one step, the
// day-shop draw table, the countdown text and the first-copy counter of a card.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/MyInfo.h"

namespace ShopRules {

// A uniform integer draw in a..b-1 (a when b <= a), the game's Random(a, b) over ints.
using IntDraw = std::function<int(int a, int b)>;

// ---- purchases

// Currencies of a price.
inline constexpr int kStars = 0;
inline constexpr int kDiamonds = 1;

// What a confirmed purchase came to.
enum class Outcome {
    Done,          // paid and granted
    ShortStars,    // not enough stars: nothing paid, nothing granted
    ShortDiamonds, // not enough diamonds: nothing paid, nothing granted
    Refused,       // an item nobody can grant or an unknown currency: nothing paid, nothing granted
};

// The boxes the shop sells, by item id: "free" 0, "gold" 1, "diamond" 2, "legend" 3; -1 otherwise.
int BoxId(const std::string& itemID);
// The card id of a decimal item id that names one of the record's cards; -1 otherwise.
int CardId(const MyInfo& info, const std::string& itemID);
// True when `itemID` is something the shop can hand over: stars, diamonds, a box or a card.
bool CanGrant(const MyInfo& info, const std::string& itemID);

// Pays `price` in `priceType` and grants `cnt` of `itemID` on the record, together or not at all: the
// item is checked before anything is paid, and nothing else runs between the payment and the grant,
// so every save (a whole snapshot of the record) holds both or neither. A bought box raises its
// pending counter ("free" has none: it is opened at once); stars and diamonds are added; a card gets
// its copies and, when it was not owned, counts on its collection section's new mark.
Outcome Buy(MyInfo& info, const std::string& itemID, int cnt, int priceType, int price);
// The grant alone (a gift, an advert's reward): the same as Buy without a price. False when the item
// cannot be granted.
bool Grant(MyInfo& info, const std::string& itemID, int cnt);

// The collection section whose new mark counts a card's first copy: 1..6 for the cat cards of the six
// elements, 0 (the upgrade section) for the upgrade cards 24..27.
int NewCntIndex(int cardID);

// ---- the day shop

// The card lists of a day-shop draw (card ids in decimal; entry i of a rarity list is the kind of that
// rarity in the i-th element).
struct DayShopLists {
    std::vector<std::string> normal, rare, epic, legend, item;
};

// The gift (offer 0): diamonds 5, 10 or 15 with a chance of one half, else stars 100, 200 or 300.
// Its price stays what it was (0: the gift is free).
void DrawGift(DayShopData& offer, const IntDraw& draw);
// One card offer (offers 1..4): a roll of 1000 picks a normal (50 %), rare (17 %), epic (2.8 %) or
// legend (0.2 %) kind among the unlocked elements, or an upgrade card (30 %), with its copies and its
// price in stars. A list too short for the draw gives entry 0 (or the normal offer's first kind).
void DrawCardOffer(DayShopData& offer, int unlockedTypeCnt, const DayShopLists& lists, const IntDraw& draw);
// New offers for all five entries: the gift, then four card offers; every offer open again.
void DrawDayShop(std::vector<DayShopData>& offers, int unlockedTypeCnt, const DayShopLists& lists,
                 const IntDraw& draw);

// ---- countdowns

// "MM:SS" of the whole minutes and seconds left (00:00 once nothing is left).
std::string Countdown(long long secondsLeft);

}  // namespace ShopRules

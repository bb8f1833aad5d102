// The rules of cards that need no scene: level-up prices and the diamond top-up, the effects of one
// level on the record, selling, granting copies, and the repair of card and box values at load.
#pragma once

#include <string>
#include <vector>

struct MyInfo;
struct CardData;

namespace CardRules {

inline constexpr int kCatCardCnt = 24;  // cat cards 0..23, upgrade cards 24..27
inline constexpr int kCardCnt = 28;
inline constexpr int kSummonGradeCard = 24, kMakeSlotCard = 25, kSummonLuckCard = 26, kMergeLuckCard = 27;
// The last level-up that still adds the skill increments of a cat card.
inline constexpr int kLastSkillGrowthLevel = 29;

inline bool IsCatCard(int id) { return id >= 0 && id < kCatCardCnt; }
inline bool IsUpgradeCard(int id) { return id >= kCatCardCnt && id < kCardCnt; }
// The collection section of a card: 0 the upgrade cards, element + 1 for cat cards. (The new-item
// counter of a section is kept per section, so an upgrade card counts in section 0.)
inline int Section(int id) { return IsCatCard(id) ? id / 4 + 1 : 0; }

// A card is owned once it has a copy or a level above 1.
bool IsOwned(const CardData& card);

// Stars one level of `card` costs at its current level.
int StarCost(const CardData& card);
// Diamonds one missing copy of `card` costs at its current level.
int CopyDiaPrice(const CardData& card);

// The price of the next level with what the player holds: stars and copies short, and the diamonds
// that cover both (one diamond per ten missing stars, rounded down).
struct Cost {
    int starCost = 0;
    int starX = 0;    // stars short
    int cardX = 0;    // copies short
    int diaCost = 0;  // diamonds for both shortfalls
};
Cost GetCost(const CardData& card, int star);

// Whether the level can be paid in stars and copies alone.
bool CanPayWithStars(const CardData& card, int star);
// Pays one level in stars and copies; false (nothing paid) when short.
bool PayWithStars(MyInfo& info, int id);
// Pays one level, the shortfall in diamonds, by the cost of the card now; false (nothing paid) when
// the diamonds do not cover it.
bool PayWithDiamonds(MyInfo& info, int id);
// Whether the card is below its level cap.
bool CanLevel(const CardData& card);

// One level of card `id` on the record (callers have paid): the level, and by card the summon grade,
// a make slot, the luck percentages, or the cat card's damage and skill values. Returns false (and
// changes nothing) at the cap or for an unknown id.
bool ApplyLevel(MyInfo& info, int id);

// Stars one sold copy gives.
int SellUnitPrice(const CardData& card);
// Copies that can be sold: a level-1 card keeps one.
int SellableCopies(const CardData& card);
// The slider's count: value × n rounded to the nearest, a half to the even neighbour.
int SliderCount(float value, int sellable);
// Whether the card can spare a copy (the sell button shows).
bool CanSpareCopy(const CardData& card);
// Sells `cnt` copies of card `id` for stars; false (nothing sold) when the rule refuses.
bool Sell(MyInfo& info, int id, int cnt);

// Grants `cnt` copies of card `id`; a card not owned before adds one to its section's new-item count.
// Returns true when the card was new.
bool Grant(MyInfo& info, int id, int cnt);

// What the description panel shows of a cat card's skills: the "upgrade" text rows of the
// description and of each skill's caption, and the values in the kind's own format.
struct SkillView {
    int descRow = 0;
    int skill1Row = 0;
    std::string skill1;
    bool hasSkill2 = false;
    int skill2Row = 0;
    std::string skill2;
};
SkillView GetSkillView(const CardData& card);
// `v` with at most `decimals` decimals, trailing zeros dropped ("1.5", "0.125", "3").
std::string FormatDecimals(double v, int decimals);
// `v` as a whole number with thousands separators ("12,345").
std::string FormatWhole(double v);

// Repairs the card list and the box and collection values of a loaded record that lie outside what the
// game can produce: levels below 1, negative copies or counters, a copy need below 1, a box opening
// with an unknown kind, deployed kinds that are not cat cards or repeat. Returns one line per repair
// (empty when the record was sound).
std::vector<std::string> Repair(MyInfo& info);

}  // namespace CardRules

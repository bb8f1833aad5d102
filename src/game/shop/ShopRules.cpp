// The shop's rules on the record: purchases, the day-shop draw table, countdowns.
#include "game/shop/ShopRules.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

#include "game/collection/CardRules.h"

namespace ShopRules {

// Purchases, gifts and the day-shop draw all work on data the caller passes in, and nothing is
// kept here between calls. Buy checks the item through CanGrant, takes the payment and then hands
// over to Grant, which turns the item id into a counter or a card. DrawDayShop fills the offers
// through DrawGift and DrawCardOffer, with all chance coming from the caller's draw function.
int BoxId(const std::string& itemID) {
    if (itemID == "free") return 0;
    if (itemID == "gold") return 1;
    if (itemID == "diamond") return 2;
    if (itemID == "legend") return 3;
    return -1;
}

int CardId(const MyInfo& info, const std::string& itemID) {
    if (itemID.empty()) return -1;
    int id = -1;
    const char* end = itemID.data() + itemID.size();
    // The parse must use up the whole id, so "24x" stops at the x and is rejected rather than read
    // as card 24.
    auto [ptr, ec] = std::from_chars(itemID.data(), end, id);
    if (ec != std::errc() || ptr != end) return -1;
    if (id < 0 || id >= static_cast<int>(info.cardDatas.size())) return -1;
    return id;
}

bool CanGrant(const MyInfo& info, const std::string& itemID) {
    return itemID == "star" || itemID == "dia" || BoxId(itemID) >= 0 || CardId(info, itemID) >= 0;
}

int NewCntIndex(int cardID) {
    return CardRules::Section(cardID);
}

namespace {

// Adds a grant to a counter, held at the largest int rather than wrapping round.
void AddHeld(int& counter, int cnt) {
    // Comparing against INT_MAX - cnt keeps the test itself from overflowing; this needs cnt >= 0,
    // which Grant checks first.
    counter = counter > INT_MAX - cnt ? INT_MAX : counter + cnt;
}

}  // namespace

bool Grant(MyInfo& info, const std::string& itemID, int cnt) {
    if (!CanGrant(info, itemID) || cnt < 0) return false;
    if (itemID == "star") {
        AddHeld(info.star, cnt);
    } else if (itemID == "dia") {
        AddHeld(info.diamond, cnt);
    } else if (int box = BoxId(itemID); box >= 0) {
        // The box waits in its counter until the box panel opens it (a quit before that keeps it).
        if (box == 0) AddHeld(info.freeBoxCnt, 1);
        // A box raises its counter by one whatever cnt says.
        if (box == 1) AddHeld(info.goldBoxCnt, 1);
        if (box == 2) AddHeld(info.diaBoxCnt, 1);
        if (box == 3) AddHeld(info.legendBoxCnt, 1);
    } else {
        CardRules::Grant(info, CardId(info, itemID), cnt);
    }
    return true;
}

Outcome Buy(MyInfo& info, const std::string& itemID, int cnt, int priceType, int price) {
    // Everything that could make Grant fail is ruled out before money moves; a negative price
    // would otherwise add to the balance.
    if (!CanGrant(info, itemID) || cnt < 0 || price < 0) return Outcome::Refused;
    if (priceType == kDiamonds) {
        if (info.diamond < price) return Outcome::ShortDiamonds;
        info.diamond -= price;
    } else if (priceType == kStars) {
        if (info.star < price) return Outcome::ShortStars;
        info.star -= price;
    } else {
        return Outcome::Refused;
    }
    // The result can be ignored: the payment changes only stars or diamonds, which CanGrant
    // doesn't read.
    Grant(info, itemID, cnt);
    return Outcome::Done;
}

namespace {

// Entry `index` of `list`, or its first entry when the index lies past its end; `fallback` for an
// empty list.
const std::string& Pick(const std::vector<std::string>& list, int index, const std::string& fallback) {
    if (list.empty()) return fallback;
    if (index < 0 || index >= static_cast<int>(list.size())) return list.front();
    return list[static_cast<size_t>(index)];
}

}  // namespace

void DrawGift(DayShopData& offer, const IntDraw& draw) {
    if (draw(0, 2) != 0) {
        offer.itemID = "dia";
        // The upper bound is exclusive, so the draw gives 1 to 3; a 2 becomes 10 diamonds.
        offer.cnt = draw(1, 4) * 5;
    } else {
        offer.itemID = "star";
        offer.cnt = draw(1, 4) * 100;
    }
    offer.isSell = 0;
}

void DrawCardOffer(DayShopData& offer, int unlockedTypeCnt, const DayShopLists& lists, const IntDraw& draw) {
    static const std::string kFirstKind = "0";
    offer.isSell = 0;
    const int roll = draw(0, 1000);
    // The thresholds are cumulative over rolls 0 to 999: a roll of 685 passes 500 and 670 but is
    // below 698, so it is an epic.
    if (roll < 700) {
        // One index serves whichever rarity list the roll picks; with one unlocked type it is 0.
        const int kind = draw(0, unlockedTypeCnt);
        if (roll < 500) {
            offer.itemID = Pick(lists.normal, kind, kFirstKind);
            const int e = draw(2, 6);
            offer.cnt = e;
            offer.price = 50 * e;
        } else if (roll < 670) {
            offer.itemID = Pick(lists.rare, kind, kFirstKind);
            const int e = draw(2, 6);
            offer.cnt = e;
            offer.price = 150 * e;
        } else if (roll < 698) {
            offer.itemID = Pick(lists.epic, kind, kFirstKind);
            const int e = draw(1, 3);
            offer.cnt = e;
            offer.price = 800 * e;
        } else {
            offer.itemID = Pick(lists.legend, kind, kFirstKind);
            offer.cnt = 1;
            offer.price = 2000;
        }
        return;
    }
    // An empty item list makes the draw 0 and falls back to the first normal kind, or to "0" if
    // that list is empty too.
    offer.itemID = Pick(lists.item, draw(0, static_cast<int>(lists.item.size())), Pick(lists.normal, 0, kFirstKind));
    const int e = draw(1, 5);
    offer.cnt = e + 1;
    // This is 100 stars a copy, as cnt is e + 1: e = 3 gives 4 copies for 400.
    offer.price = 100 * e + 100;
}

void DrawDayShop(std::vector<DayShopData>& offers, int unlockedTypeCnt, const DayShopLists& lists,
                 const IntDraw& draw) {
    // The list only grows here, which guarantees the gift's entry 0; a longer list keeps its
    // length and has its extra entries drawn as card offers.
    if (offers.size() < static_cast<size_t>(MyInfo::kDayShopCnt)) offers.resize(MyInfo::kDayShopCnt);
    DrawGift(offers[0], draw);
    for (size_t i = 1; i < offers.size(); ++i) DrawCardOffer(offers[i], unlockedTypeCnt, lists, draw);
}

std::string Countdown(long long secondsLeft) {
    if (secondsLeft < 0) secondsLeft = 0;
    char buf[32];
    // Minutes are padded but not capped at an hour: 3725 seconds gives "62:05".
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", secondsLeft / 60, secondsLeft % 60);
    return buf;
}

}  // namespace ShopRules

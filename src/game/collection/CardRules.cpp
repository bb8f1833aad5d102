// Card prices, the diamond top-up, one level's effects, selling, granting and the load-time repair.
#include "game/collection/CardRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "game/core/MyInfo.h"
#include "game/core/RecordBounds.h"
#include "game/core/SafeMath.h"

namespace CardRules {
namespace {

// Works out what a card level costs, takes the payment, applies the level, and trades or grants
// copies, keeping no state beyond the record passed in. Calls that change one card look it up by
// id and refuse it unless the slot's index and its cardID agree, a match that Repair restores at
// load. Paying and levelling are separate steps: PayWithStars or PayWithDiamonds charges by the
// current level, and ApplyLevel then raises it, so payment has to come first. GetSkillView and the
// two formatters only read.
CardData* Find(MyInfo& info, int id) {
    if (id < 0 || id >= static_cast<int>(info.cardDatas.size())) return nullptr;
    CardData& card = info.cardDatas[id];
    return card.cardID == id ? &card : nullptr;
}

// Copies one level of a cat card needs, by rarity, for ever.
constexpr int kCatMaxCnt[] = {5, 3, 2, 1};
// Diamonds per missing copy of a cat card, by rarity.
constexpr int kCatCopyDia[] = {10, 40, 80, 400};
// Stars per sold copy of a cat card, by rarity.
constexpr int kCatSellPrice[] = {10, 40, 80, 300};
constexpr int kUpgradeSellPrice = 30;
constexpr int kUpgradeCopyDia = 30;

// The clamp keeps the index inside the four-entry tables above, even for a card whose rarity
// Repair has not yet corrected.
int RarityIndex(const CardData& card) { return std::clamp(card.rarity, 0, 3); }

// The level caps of the upgrade cards (cat cards and the summon grade have none).
int DesignMaxLevel(int id) {
    if (id == kMakeSlotCard) return 7;
    if (id == kSummonLuckCard || id == kMergeLuckCard) return 20;
    // INT_MAX serves as "no cap": CanLevel stays true below it, and at that value refuses, so the
    // level cannot overflow.
    return INT_MAX;
}

// Prices and damage are summed in 64 bits and pinned here, so an extreme level gives the largest
// int instead of wrapping negative.
int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

// Levelling can spend the last copy, so a card at level 2 with 0 copies still counts as owned.
bool IsOwned(const CardData& card) { return card.curCnt > 0 || card.level > 1; }

int StarCost(const CardData& card) {
    const long long L = card.level;
    switch (card.cardID) {
        // Integer division makes the price rise in steps of ten levels: 100 for levels 1 to 9, 160
        // from level 10, 640 from level 90 on.
        case kSummonGradeCard: return L <= 99 ? static_cast<int>(60 * (L / 10) + 100) : 640;
        case kMakeSlotCard: return ClampToInt(100 * L + 100);
        case kSummonLuckCard:
        case kMergeLuckCard: return ClampToInt(50 * L + 150);
        default: break;
    }
    // Cat cards rise by a fixed amount per level up to a flat top price. At rarity 0, level 1
    // costs 80, level 14 costs 145, and from level 15 on it is 150.
    switch (RarityIndex(card)) {
        case 0: return L <= 14 ? static_cast<int>(5 * L + 75) : 150;
        case 1: return L <= 10 ? static_cast<int>(10 * L + 110) : 220;
        case 2: return L <= 8 ? static_cast<int>(15 * L + 185) : 320;
        default: return L <= 5 ? static_cast<int>(20 * L + 280) : 400;
    }
}

// The summon grade steps every ten levels like its star price: 10 diamonds at level 9, 28 at level
// 10, 172 from level 90. Other cards ignore the level.
int CopyDiaPrice(const CardData& card) {
    if (card.cardID == kSummonGradeCard)
        return card.level <= 99 ? 18 * (card.level / 10) + 10 : 172;
    if (IsUpgradeCard(card.cardID)) return kUpgradeCopyDia;
    return kCatCopyDia[RarityIndex(card)];
}

// With 45 stars against a price of 80 and 2 of 5 copies at rarity 0, starX is 35 (3 diamonds) and
// cardX is 3 (30 diamonds), so diaCost is 33. A side that is covered adds nothing.
Cost GetCost(const CardData& card, int star) {
    Cost c;
    c.starCost = StarCost(card);
    long long dia = 0;
    if (star < c.starCost) {
        c.starX = c.starCost - std::max(star, 0);
        dia += c.starX / 10;
    }
    if (card.curCnt < card.maxCnt) {
        c.cardX = card.maxCnt - std::max(card.curCnt, 0);
        dia += static_cast<long long>(c.cardX) * CopyDiaPrice(card);
    }
    c.diaCost = ClampToInt(dia);
    return c;
}

bool CanLevel(const CardData& card) { return card.level < card.maxLevel; }

// The test for no copies at all also refuses a card whose maxCnt is zero or less. The level cap is
// not looked at here; PayWithStars checks it first.
bool CanPayWithStars(const CardData& card, int star) {
    return !(card.curCnt < card.maxCnt || card.curCnt <= 0 || star < StarCost(card));
}

// Every check runs before the first write, so a refusal leaves stars and copies untouched.
bool PayWithStars(MyInfo& info, int id) {
    CardData* card = Find(info, id);
    if (!card || !CanLevel(*card) || !CanPayWithStars(*card, info.star)) return false;
    info.star -= StarCost(*card);
    card->curCnt -= card->maxCnt;
    return true;
}

bool PayWithDiamonds(MyInfo& info, int id) {
    CardData* card = Find(info, id);
    if (!card || !CanLevel(*card)) return false;
    const Cost c = GetCost(*card, info.star);
    if (info.diamond < c.diaCost) return false;
    // Copies and stars short are bought: what was held pays first, the diamonds the rest.
    card->curCnt = std::max(card->curCnt, 0) + c.cardX - card->maxCnt;
    // Adding the shortfall before taking the price leaves 0 when short and the remainder
    // otherwise: 45 + 35 - 80 = 0, while 200 + 0 - 80 = 120.
    info.star = std::max(info.star, 0) + c.starX - c.starCost;
    info.diamond -= c.diaCost;
    return true;
}

// Takes no payment itself. It must run exactly once per paid level, because the copy needs and
// skill values below are added to, not recomputed.
bool ApplyLevel(MyInfo& info, int id) {
    CardData* card = Find(info, id);
    if (!card || !CanLevel(*card)) return false;
    card->level += 1;
    const int level = card->level;
    switch (id) {
        case kSummonGradeCard:
            info.makeGrade += 1;
            break;
        case kMakeSlotCard:
            info.makeSlotCnt = std::min(info.makeSlotCnt + 1, 15);
            // Here level is already the new one. With the cap at 7, reaching levels 2 to 5 adds
            // one copy to the next need, level 6 adds two, and level 7 adds none because no level
            // follows.
            if (level < card->maxLevel) card->maxCnt += level > 5 ? 2 : 1;
            break;
        case kSummonLuckCard:
        case kMergeLuckCard:
            if (level < card->maxLevel) card->maxCnt += 1;
            RecordRules::GetPercent(info);
            break;
        default:
            // Electric kinds gain one chain target at levels 11, 21 and 31.
            if (id >= 16 && id <= 19 && (level == 11 || level == 21 || level == 31)) card->skillvalue1 += 1.0f;
            // Damage is rebuilt from the base each time, so it follows the level alone: base 10
            // with 3 per level gives 19 at level 4.
            card->damage =
                ClampToInt(static_cast<long long>(card->standardDamage) +
                           static_cast<long long>(card->upDamage) * (level - 1));
            // Growth ends with the step to level 29. The electric bonus above lies outside this
            // test, so it still comes at level 31.
            if (level <= kLastSkillGrowthLevel) {
                card->skillvalue1 += card->upSkillvalue1;
                card->skillvalue2 += card->upSkillvalue2;
            }
            break;
    }
    return true;
}

int SellUnitPrice(const CardData& card) {
    if (card.cardID > 23) return kUpgradeSellPrice;
    return kCatSellPrice[RarityIndex(card)];
}

// Four copies give 3 to sell at level 1 and 4 at level 2. The lower bound turns the -1 of an
// unowned card into 0.
int SellableCopies(const CardData& card) {
    return std::max(card.level < 2 ? card.curCnt - 1 : card.curCnt, 0);
}

// Half of 5 is 2.5 and gives 2; half of 7 is 3.5 and gives 4. The clamp keeps the count within 0
// and sellable.
int SliderCount(float value, int sellable) {
    if (sellable <= 0) return 0;
    const double v = std::clamp(static_cast<double>(value), 0.0, 1.0) * sellable;
    return static_cast<int>(std::nearbyint(v));  // the default rounding: a half to the even neighbour
}

// True exactly when SellableCopies is above zero; the two must change together, along with the
// checks in Sell.
bool CanSpareCopy(const CardData& card) { return card.curCnt > 0 && !(card.level <= 1 && card.curCnt < 2); }

bool Sell(MyInfo& info, int id, int cnt) {
    CardData* card = Find(info, id);
    if (!card || cnt <= 0) return false;
    // A level-1 card must keep one copy, or IsOwned would turn false and a later Grant would count
    // it as new.
    if (card->level <= 1 && card->curCnt - cnt <= 0) return false;
    if (card->curCnt < cnt) return false;
    card->curCnt -= cnt;
    info.star = SafeMath::Add(info.star, static_cast<long long>(cnt) * SellUnitPrice(*card));
    return true;
}

bool Grant(MyInfo& info, int id, int cnt) {
    CardData* card = Find(info, id);
    if (!card) return false;
    // Read before the copies are added, since afterwards the count would no longer be zero. A card
    // above level 1 is not new even with no copies left.
    const bool isNew = card->level <= 1 && card->curCnt == 0;
    if (isNew) {
        const int section = Section(id);
        if (section < static_cast<int>(info.newCnt.size()))
            info.newCnt[section] = SafeMath::Add(info.newCnt[section], 1);
    }
    card->curCnt = SafeMath::Add(card->curCnt, cnt);
    return isNew;
}

std::string FormatDecimals(double v, int decimals) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 6), v);
    std::string out = buf;
    // Zeros are stripped only after a decimal point, so "100" printed with no decimals keeps its
    // zeros.
    if (out.find('.') != std::string::npos) {
        while (!out.empty() && out.back() == '0') out.pop_back();
        if (!out.empty() && out.back() == '.') out.pop_back();
    }
    // A tiny negative such as -0.001 at two decimals prints "-0.00" and is stripped to "-0", which
    // is shown as "0".
    if (out == "-0") out = "0";
    return out;
}

std::string FormatWhole(double v) {
    if (!std::isfinite(v)) return "0";
    const long long n = std::llround(std::clamp(v, -9.0e15, 9.0e15));
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: in 12345 that is
        // before the 3, giving "12,345". The sign is added last so it does not count.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

SkillView GetSkillView(const CardData& card) {
    SkillView v;
    const int id = card.cardID;
    if (!IsCatCard(id)) return v;
    const double s1 = card.skillvalue1, s2 = card.skillvalue2;
    // Two neighbouring ids share a description row. Id 10 gives row 43, element 2 (ice) and, as 10
    // % 4 is 2, a second skill.
    v.descRow = 38 + id / 2;
    v.hasSkill2 = id % 4 >= 2;  // the epic and legend kinds have a second skill
    switch (id / 4) {
        case 0:  // fire: splash radius; the second kinds also stun
            v.skill1Row = 20;
            v.skill1 = FormatDecimals(s1, 2);
            v.skill2Row = 22;
            v.skill2 = FormatDecimals(s2, 2);
            break;
        case 1:  // poison: the poison damage is the cat's damage; the second kinds spread it
            v.skill1Row = 21;
            v.skill1 = std::to_string(card.damage);
            v.skill2Row = 20;
            v.skill2 = FormatDecimals(s1, 2);
            break;
        case 2:  // ice: stun time; the second kinds slow
            v.skill1Row = 22;
            v.skill1 = FormatDecimals(s1, 3);
            v.skill2Row = 25;
            v.skill2 = FormatDecimals(s2 * 100, 1) + "%";
            break;
        case 3:  // wind: extra attack speed; the second kinds strike twice now and then
            v.skill1Row = 23;
            v.skill1 = FormatDecimals(s1, 3);
            v.skill2Row = 51;
            v.skill2 = FormatDecimals(s2 / 10, 1) + "%";
            break;
        case 4:  // electric: chain targets; the second kinds stun
            v.skill1Row = 24;
            v.skill1 = FormatWhole(s1);
            v.skill2Row = 22;
            v.skill2 = FormatDecimals(s2, 2);
            break;
        default:  // dark: instant kill chance per thousand; the second kinds slow
            v.skill1Row = 26;
            v.skill1 = FormatDecimals(s1 / 10, 2) + "%";
            v.skill2Row = 25;
            v.skill2 = FormatDecimals(s2 * 100, 1) + "%";
            break;
    }
    // The cases above fill the second row for every kind, so it is blanked here for the lower two
    // rarities.
    if (!v.hasSkill2) {
        v.skill2Row = 0;
        v.skill2.clear();
    }
    return v;
}

std::vector<std::string> Repair(MyInfo& info) {
    std::vector<std::string> fixes;
    // Each line names the member, what it held and what it holds now.
    auto fix = [&](const std::string& what, const std::string& was, const std::string& now) {
        fixes.push_back(what + " was " + was + "; set to " + now);
    };
    auto fixInt = [&](const std::string& what, int& value, int now) {
        fix(what, std::to_string(value), std::to_string(now));
        value = now;
    };
    auto list = [](const std::vector<int>& v) {
        std::string text = "[";
        for (std::size_t i = 0; i < v.size(); ++i) text += (i ? "," : "") + std::to_string(v[i]);
        return text + "]";
    };

    const auto& table = DefaultCardTable();
    if (info.cardDatas.size() > table.size()) {
        fix("cardDatas", std::to_string(info.cardDatas.size()) + " cards", std::to_string(table.size()));
        info.cardDatas.resize(table.size());
    }
    for (std::size_t i = info.cardDatas.size(); i < table.size(); ++i) info.cardDatas.push_back(table[i]);
    for (int id = 0; id < static_cast<int>(info.cardDatas.size()); ++id) {
        CardData& c = info.cardDatas[id];
        const std::string where = "cardDatas." + std::to_string(id) + ".";
        if (c.cardID != id) fixInt(where + "cardID", c.cardID, id);
        const int rarity = IsCatCard(id) ? id % 4 : 0;
        if (c.rarity != rarity) fixInt(where + "rarity", c.rarity, rarity);
        const int cap = DesignMaxLevel(id);
        if (c.maxLevel != cap) fixInt(where + "maxLevel", c.maxLevel, cap);
        if (c.level < 1 || c.level > cap) {
            fixInt(where + "level", c.level, std::clamp(c.level, 1, cap));
            // What a level decides follows it, as a level-up would have left it.
            if (IsCatCard(id)) {
                const int damage = ClampToInt(static_cast<long long>(c.standardDamage) +
                                              static_cast<long long>(c.upDamage) * (c.level - 1));
                if (c.damage != damage) fixInt(where + "damage", c.damage, damage);
            }
        }
        if (c.curCnt < 0) fixInt(where + "curCnt", c.curCnt, 0);
        if (c.maxCnt < 1) fixInt(where + "maxCnt", c.maxCnt, IsCatCard(id) ? kCatMaxCnt[rarity] : table[id].maxCnt);
    }
    // Each level of the make-slot card opens one make slot beyond the first nine.
    if (static_cast<int>(info.cardDatas.size()) > kMakeSlotCard) {
        const int slots = std::min(8 + info.cardDatas[kMakeSlotCard].level, 15);
        if (info.makeSlotCnt != slots) fixInt("makeSlotCnt", info.makeSlotCnt, slots);
    }

    for (auto [counter, name] : {std::pair{&info.goldBoxCnt, "goldBoxCnt"}, {&info.diaBoxCnt, "diaBoxCnt"},
                                 {&info.legendBoxCnt, "legendBoxCnt"}, {&info.bossBoxCnt, "bossBoxCnt"},
                                 {&info.lastBossBoxCnt, "lastBossBoxCnt"}}) {
        if (*counter < 0) fixInt(name, *counter, 0);
    }
    // An opening of a kind no box opens as is not one this game began: it owes nothing.
    OpenItem& open = info.openItem;
    if (!RecordBounds::IsPossibleOpening(open)) {
        fix("openItem", RecordBounds::OpeningText(open), "no opening");
        open = OpenItem{};
    }

    if (info.newCnt.size() != static_cast<std::size_t>(MyInfo::kNewCnt)) {
        const std::string was = list(info.newCnt);
        info.newCnt.resize(MyInfo::kNewCnt, 0);
        for (int& n : info.newCnt) n = std::max(n, 0);
        fix("newCnt", was, list(info.newCnt));
    }
    for (std::size_t i = 0; i < info.newCnt.size(); ++i)
        if (info.newCnt[i] < 0) fixInt("newCnt." + std::to_string(i), info.newCnt[i], 0);

    // Deployed kinds: owned cat kinds, one per element (a kind replaces the one of its element), at
    // most four; none left is the first kind, as at the start.
    std::vector<int> kinds;
    for (int k : info.selectCats) {
        if (!IsCatCard(k) || k >= static_cast<int>(info.cardDatas.size()) || !IsOwned(info.cardDatas[k])) continue;
        const bool elementTaken = std::any_of(kinds.begin(), kinds.end(), [k](int have) { return have / 4 == k / 4; });
        if (!elementTaken && kinds.size() < 4) kinds.push_back(k);
    }
    if (kinds.empty()) kinds.push_back(0);
    if (kinds != info.selectCats) {
        fix("selectCats", list(info.selectCats), list(kinds));
        info.selectCats = std::move(kinds);
    }
    if (info.unlockedTypeCnt < 4 || info.unlockedTypeCnt > 6)
        fixInt("unlockedTypeCnt", info.unlockedTypeCnt, std::clamp(info.unlockedTypeCnt, 4, 6));
    return fixes;
}

}  // namespace CardRules

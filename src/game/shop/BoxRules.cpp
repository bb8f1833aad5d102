// Box contents, openings, draws, the pending order and grants.
#include "game/shop/BoxRules.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/collection/CardRules.h"
#include "game/core/MyInfo.h"
#include "game/core/SafeMath.h"
#include "game/core/SceneSettings.h"

namespace BoxRules {
namespace {

// The index is the rarity, used both for BoxTables::cats and for the card id check in
// FromSettings, so the order matters.
constexpr const char* kCatKeys[] = {"normalCats", "rareCats", "epicCats", "legendCats"};
// The index is the box type, the first index of BoxTables::counts.
constexpr const char* kCountKeys[] = {"normalCnt", "goldCnt", "diaCnt", "legendCnt"};
constexpr int kElementCnt = 6;

// Reads an array of ints under box.<key>; none with a content error when it is missing or not one.
std::optional<std::vector<int>> IntArray(const SceneSettings& settings, const std::string& key,
                                         std::vector<ContentError>& errors) {
    const std::string full = "box." + key;
    const nlohmann::ordered_json* j = settings.Find(full);
    // Logs the problem, adds it to the caller's list and gives the empty result, so each check
    // below can leave with a single return.
    auto fail = [&](std::string problem) -> std::optional<std::vector<int>> {
        ContentError e{settings.File(), full, std::move(problem)};
        // Logged before the push, because the push moves the error's strings away.
        ErrorLog::Report(e);
        errors.push_back(std::move(e));
        return std::nullopt;
    };
    if (!j) return fail("missing");
    if (!j->is_array()) return fail("is not an array of integers");
    std::vector<int> out;
    for (const auto& v : *j) {
        if (!v.is_number_integer()) return fail("is not an array of integers");
        // Read in 64 bits and checked before narrowing, so 3000000000 is reported instead of
        // turning into some other int.
        const auto x = v.get<long long>();
        if (x < INT32_MIN || x > INT32_MAX) return fail("holds a value outside the 32-bit range");
        out.push_back(static_cast<int>(x));
    }
    return out;
}

void Report(const SceneSettings& settings, const std::string& key, std::string problem,
            std::vector<ContentError>& errors) {
    ContentError e{settings.File(), "box." + key, std::move(problem)};
    ErrorLog::Report(e);
    errors.push_back(std::move(e));
}

// Picks one of the open elements' cats of this rarity. `type` only chooses the copy count and must
// be a valid index into counts.
Draw CatDraw(int rarity, int type, const MyInfo& info, const BoxTables& tables, const IntDraw& random) {
    const auto& table = tables.cats[rarity];
    // Keeps the range usable whatever the record holds: 0 unlocked elements still opens one, and 9
    // opens the six in the table. With 3 unlocked, random(0, 3) gives index 0 to 2, which for rare
    // cats means card 1, 5 or 9.
    const int open = std::clamp(info.unlockedTypeCnt, 1, static_cast<int>(table.size()));
    Draw d;
    // Relies on normal, rare, epic and legend being consecutive in ItemType: rarity 2 gives 4 + 2
    // = 6, epic.
    d.kind = static_cast<ItemType>(static_cast<int>(ItemType::normal) + rarity);
    d.itemid = std::to_string(table[random(0, open)]);
    // counts has only three rarities, so a legend must not index it; it is a single copy in every
    // box type.
    d.cnt = rarity == 3 ? 1 : tables.counts[type][rarity];
    return d;
}

Draw Money(ItemType kind, long long amount) {
    Draw d;
    d.kind = kind;
    d.itemid = kind == ItemType::cash ? "cash" : kind == ItemType::star ? "star" : "dia";
    // Cash grows with the summon price and can pass the int range: a price of 100000000 times 50
    // is held at 2147483647 here.
    d.cnt = static_cast<int>(std::clamp<long long>(amount, 0, INT32_MAX));
    return d;
}

Draw Upgrade(const BoxTables& tables, int cnt, const IntDraw& random) {
    Draw d;
    d.kind = ItemType::item;
    d.itemid = std::to_string(tables.items[random(0, static_cast<int>(tables.items.size()))]);
    d.cnt = cnt;
    return d;
}

// Leaves itemid empty because the card is not drawn yet. Passing this draw to Grant would add
// nothing, as an empty id does not parse; the draw from LegendCard is the one to grant.
Draw LegendReveal() {
    Draw d;
    d.kind = ItemType::legend;
    d.cnt = 1;
    return d;
}

}  // namespace

BoxTables BoxTables::Defaults() {
    BoxTables t;
    for (int r = 0; r < 4; ++r)
        for (int e = 0; e < kElementCnt; ++e) t.cats[r].push_back(4 * e + r);
    // The ids after the 24 cats, whose cards run from 4 * 0 + 0 = 0 to 4 * 5 + 3 = 23.
    t.items = {24, 25, 26, 27};
    t.counts = {{{2, 1, 1}, {3, 2, 1}, {5, 3, 1}, {8, 4, 2}}};
    return t;
}

// Starts from the defaults and replaces one table at a time, so a bad entry costs only its own
// table and the result is complete even when errors were added.
BoxTables BoxTables::FromSettings(const SceneSettings& settings, std::vector<ContentError>& errors) {
    BoxTables t = Defaults();
    for (int r = 0; r < 4; ++r) {
        auto v = IntArray(settings, kCatKeys[r], errors);
        if (!v) continue;  // reported
        bool ok = v->size() == kElementCnt;
        // The ids must match exactly, since entry e stands for element e: rare cats have to be 1,
        // 5, 9, 13, 17, 21. A wrong size has already cleared `ok`, which keeps the loop from
        // indexing past a short list.
        for (int e = 0; ok && e < kElementCnt; ++e) ok = (*v)[e] == 4 * e + r;
        if (!ok) {
            Report(settings, kCatKeys[r],
                   "needs six card ids, the kind of this rarity of each element in element order", errors);
            continue;
        }
        t.cats[r] = std::move(*v);
    }
    if (auto v = IntArray(settings, "items", errors)) {
        // An empty list is refused because Upgrade would then have nothing to index.
        bool ok = !v->empty();
        for (int id : *v) ok = ok && CardRules::IsUpgradeCard(id);
        if (ok)
            t.items = std::move(*v);
        else
            Report(settings, "items", "needs upgrade card ids (24 to 27)", errors);
    }
    for (int type = 0; type < kBoxTypeCnt; ++type) {
        auto v = IntArray(settings, kCountKeys[type], errors);
        if (!v) continue;
        // The size is tested first, so the three reads after it stay inside the vector.
        if (v->size() != 3 || (*v)[0] < 1 || (*v)[1] < 1 || (*v)[2] < 1) {
            Report(settings, kCountKeys[type], "needs three positive copy counts (normal, rare, epic)", errors);
            continue;
        }
        t.counts[type] = {(*v)[0], (*v)[1], (*v)[2]};
    }
    return t;
}

Opening OpenAs(int boxid, const IntDraw& random) {
    // The lowest last index is type + 2, so each opening gets through its guaranteed draws (0 to
    // type) and has at least two rolled ones after them. A gold box draws cnt from 3 to 6 and so
    // gives 4 to 7 draws.
    auto as = [&](int type) {
        static constexpr int kFirst[] = {2, 3, 4, 5};  // cnt = Random(k, k + 4)
        return Opening{type, random(kFirst[type], kFirst[type] + 4)};
    };
    switch (boxid) {
        case kGoldBox: return as(1);
        case kDiamondBox: return as(2);
        case kLegendBox: return as(3);
        // Rolls 85 to 99 open as gold, a 15 % chance; the other 85 % open as normal.
        case kBossBox: return random(0, 100) > 84 ? as(1) : as(0);
        case kLastBossBox: {
            // Of ten rolls, 0 to 4 open as gold, 5 to 8 as diamond and 9 as legend: 50, 40 and 10
            // %.
            const int r = random(0, 10);
            if (r < 5) return as(1);
            if (r > 8) return as(3);
            return as(2);
        }
        default: return as(0);
    }
}

// The pointer leads into `info` itself, so writing through it changes the record, and it must not
// outlive the record. An unknown kind gives null, which the caller has to check.
int* PendingCounter(MyInfo& info, int boxid) {
    switch (boxid) {
        case kNormalBox: return &info.freeBoxCnt;
        case kGoldBox: return &info.goldBoxCnt;
        case kDiamondBox: return &info.diaBoxCnt;
        case kLegendBox: return &info.legendBoxCnt;
        case kBossBox: return &info.bossBoxCnt;
        case kLastBossBox: return &info.lastBossBoxCnt;
        default: return nullptr;
    }
}

Draw DrawOne(int type, int openCnt, const MyInfo& info, const BoxTables& tables, const IntDraw& random) {
    type = std::clamp(type, 0, kBoxTypeCnt - 1);
    // The guaranteed draws: a normal cat first, then one of each higher rarity the box type reaches.
    if (openCnt >= 0 && openCnt <= type) {
        // For these draws the index is the rarity. Only type 3 gets as far as index 3, where the
        // cat comes as a reveal.
        if (openCnt == 3) return LegendReveal();
        return CatDraw(openCnt, type, info, tables, random);
    }
    // Held at zero or above, and 64 bits wide so that the multiplications below cannot overflow
    // before Money clamps the amount.
    const long long makeCash = std::max(info.makeCash, 0);
    if (type <= 1) {
        // The thresholds are cumulative, so each chance is the difference from the one before and
        // the order of the tests matters. In the normal box a roll of 38 passes 25 and stops at
        // 40: a rare cat, at 15 %.
        const int roll = random(0, 100);
        if (type == 0) {
            if (roll < 25) return CatDraw(0, type, info, tables, random);
            if (roll < 40) return CatDraw(1, type, info, tables, random);
            if (roll < 70) return Upgrade(tables, random(1, 3), random);
            if (roll < 80) return Money(ItemType::cash, makeCash * 10);
            // The upper bound of random is excluded, so this gives 200, 300 or 400 stars.
            if (roll < 90) return Money(ItemType::star, random(2, 5) * 100LL);
            return Money(ItemType::dia, 5);
        }
        if (roll < 20) return CatDraw(0, type, info, tables, random);
        if (roll < 37) return CatDraw(1, type, info, tables, random);
        if (roll < 40) return CatDraw(2, type, info, tables, random);
        if (roll < 70) return Upgrade(tables, random(2, 5), random);
        if (roll < 80) return Money(ItemType::cash, makeCash * 20);
        if (roll < 90) return Money(ItemType::star, random(3, 7) * 100LL);
        // One or two steps of 5 on top of 5: 10 or 15 diamonds.
        return Money(ItemType::dia, random(1, 3) * 5LL + 5);
    }
    const bool legend = type == 3;
    // Rolled in thousandths, because the epic chance (28 of 1000) and the legend chance (2 of
    // 1000) do not fit whole percents. Diamond and legend boxes share the thresholds and differ
    // only in amounts.
    const int roll = random(0, 1000);
    if (roll < 200) return CatDraw(0, type, info, tables, random);
    if (roll < 370) return CatDraw(1, type, info, tables, random);
    if (roll < 398) return CatDraw(2, type, info, tables, random);
    if (roll < 400) return LegendReveal();
    if (roll < 700) return Upgrade(tables, legend ? random(4, 9) : random(3, 7), random);
    if (roll < 800) return Money(ItemType::cash, makeCash * (legend ? 50 : 30));
    if (roll < 900) return Money(ItemType::star, (legend ? random(6, 13) : random(4, 9)) * 100LL);
    // A legend box gives 40, 60 or 80 diamonds, a diamond box 20, 30 or 40.
    return Money(ItemType::dia, legend ? random(1, 4) * 20LL + 20 : random(1, 4) * 10LL + 10);
}

Draw LegendCard(const MyInfo& info, const BoxTables& tables, const IntDraw& random) {
    // kLegendBox is passed only as a valid type; at rarity 3 the copy count does not depend on it.
    return CatDraw(3, kLegendBox, info, tables, random);
}

int NextPendingBox(const MyInfo& info) {
    int next = -1;
    for (int boxid : {kNormalBox, kGoldBox, kDiamondBox, kLegendBox, kBossBox, kLastBossBox}) {
        // Repeats the mapping of PendingCounter, which needs a record it may change. A new box
        // kind has to be added in both places and in the loop's list.
        const int cnt = boxid == kNormalBox    ? info.freeBoxCnt
                        : boxid == kGoldBox    ? info.goldBoxCnt
                        : boxid == kDiamondBox ? info.diaBoxCnt
                        : boxid == kLegendBox  ? info.legendBoxCnt
                        : boxid == kBossBox    ? info.bossBoxCnt
                                               : info.lastBossBoxCnt;
        // No early exit: a later kind overwrites an earlier one. With two free boxes and one boss
        // box pending, the result is kBossBox.
        if (cnt > 0) next = boxid;
    }
    return next;
}

bool Grant(MyInfo& info, const Draw& draw) {
    switch (draw.kind) {
        case ItemType::cash: info.cash = SafeMath::Add(info.cash, draw.cnt); return false;
        case ItemType::star: info.star = SafeMath::Add(info.star, draw.cnt); return false;
        case ItemType::dia: info.diamond = SafeMath::Add(info.diamond, draw.cnt); return false;
        default: break;
    }
    int id = -1;
    const char* end = draw.itemid.data() + draw.itemid.size();
    auto [ptr, ec] = std::from_chars(draw.itemid.data(), end, id);
    // The whole string has to be a number: an empty id fails to parse, and "12a" stops before the
    // end. Both leave the record as it was.
    if (ec != std::errc() || ptr != end) return false;
    return CardRules::Grant(info, id, draw.cnt);
}

}  // namespace BoxRules

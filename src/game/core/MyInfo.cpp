// The default player record, the default card table and the start-up record rules.
#include "game/core/MyInfo.h"

#include <climits>

// Supplies the starting player record and the rules that restart or repair an existing one. The
// card table is built once and copied into a record by Init, which EarlyRestart also goes through.
// The rules change the record passed to them in place and find cards by position, so the table's
// row order is part of their contract. VersionRepair rederives card limits from the stored levels
// and hit points from the stored rebirth count and stage, so those fields must be filled in first.
CardData::CardData(std::string Name, int cardID, int level, int curCnt, int maxCnt, int damage,
                   float attackSpeed, float range, int rarity, int standardDamage, float skillvalue1,
                   float skillvalue2, int increase, int upDamage, float upSkillvalue1, float upSkillvalue2,
                   int maxLevel)
    : cardID(cardID),
      level(level),
      maxLevel(maxLevel),
      curCnt(curCnt),
      maxCnt(maxCnt),
      rarity(rarity),
      damage(damage),
      standardDamage(standardDamage),
      attackSpeed(attackSpeed),
      range(range),
      skillvalue1(skillvalue1),
      skillvalue2(skillvalue2),
      Name(std::move(Name)),
      increase(increase),
      upDamage(upDamage),
      upSkillvalue1(upSkillvalue1),
      upSkillvalue2(upSkillvalue2) {}

namespace {
// Each row's position equals its card id: 0 to 23 are the cats, 24 to 27 the upgrade cards.
// GetPercent and VersionRepair index by position, so a row inserted or moved here would shift
// their results to the wrong card.
std::vector<CardData> BuildCardTable() {
    constexpr int kMax = INT_MAX;
    // Name, id, level, curCnt, maxCnt, damage, attackSpeed, range, rarity, standardDamage,
    // skillvalue1, skillvalue2, increase, upDamage, upSkillvalue1, upSkillvalue2, maxLevel
    std::vector<CardData> t = {
        {"불꽃냥", 0, 1, 1, 5, 20, 0.6f, 2.5f, 0, 20, 1.5f, 0, 3, 4, 0.01f, 0, kMax},
        {"화염냥", 1, 1, 0, 3, 23, 0.75f, 3, 1, 23, 1.9f, 0, 2, 6, 0.02f, 0, kMax},
        {"염화냥", 2, 1, 0, 2, 30, 0.9f, 3.5f, 2, 30, 2.3f, 0.3f, 1, 10, 0.03f, 0.01f, kMax},
        {"청염냥", 3, 1, 0, 1, 40, 1.05f, 4, 3, 40, 2.7f, 0.6f, 1, 18, 0.04f, 0.01f, kMax},
        {"독잇냥", 4, 1, 0, 5, 20, 0.7f, 2.3f, 0, 20, 0, 0, 3, 4, 0, 0, kMax},
        {"맹독냥", 5, 1, 0, 3, 23, 0.85f, 2.8f, 1, 23, 0, 0, 2, 6, 0, 0, kMax},
        {"극독냥", 6, 1, 0, 2, 30, 1, 3.3f, 2, 30, 2.3f, 0, 1, 10, 0.03f, 0, kMax},
        {"용왕냥", 7, 1, 0, 1, 40, 1.15f, 3.8f, 3, 40, 2.7f, 0, 1, 18, 0.04f, 0, kMax},
        {"얼음냥", 8, 1, 0, 5, 15, 0.65f, 2.5f, 0, 15, 0.5f, 0, 3, 3, 0.01f, 0, kMax},
        {"빙하냥", 9, 1, 0, 3, 17, 0.8f, 3, 1, 17, 0.65f, 0, 2, 5, 0.012f, 0, kMax},
        {"눈꽃냥", 10, 1, 0, 2, 20, 0.95f, 3.5f, 2, 20, 0.8f, 0.25f, 1, 8, 0.015f, 0.004f, kMax},
        {"백설냥", 11, 1, 0, 1, 30, 1.1f, 4, 3, 30, 1, 0.4f, 1, 16, 0.02f, 0.005f, kMax},
        {"바람냥", 12, 1, 0, 5, 15, 0.95f, 3.8f, 0, 15, 0.095f, 0, 3, 3, 0.005f, 0, kMax},
        {"질풍냥", 13, 1, 0, 3, 17, 1.1f, 4.3f, 1, 17, 0.11f, 0, 2, 5, 0.006f, 0, kMax},
        {"폭풍냥", 14, 1, 0, 2, 20, 1.25f, 4.8f, 2, 20, 0.125f, 100, 1, 8, 0.007f, 3, kMax},
        {"태풍냥", 15, 1, 0, 1, 30, 1.4f, 5.3f, 3, 30, 0.14f, 200, 1, 16, 0.008f, 6, kMax},
        {"전기냥", 16, 1, 0, 5, 24, 0.7f, 2, 0, 24, 2, 0, 3, 5, 0, 0, kMax},
        {"번개냥", 17, 1, 0, 3, 28, 0.85f, 2.5f, 1, 28, 3, 0, 2, 7, 0, 0, kMax},
        {"별빛냥", 18, 1, 0, 2, 35, 1, 3, 2, 35, 4, 0.6f, 1, 11, 0, 0.01f, kMax},
        {"천사냥", 19, 1, 0, 1, 48, 1.15f, 3.5f, 3, 48, 5, 0.8f, 1, 20, 0, 0.02f, kMax},
        {"어둠냥", 20, 1, 0, 5, 24, 0.7f, 2.5f, 0, 24, 70, 0, 3, 5, 2, 0, kMax},
        {"광대냥", 21, 1, 0, 3, 28, 0.85f, 3, 1, 28, 90, 0, 2, 7, 3, 0, kMax},
        {"암살냥", 22, 1, 0, 2, 35, 1, 3.5f, 2, 35, 120, 0.25f, 1, 11, 4.5f, 0.004f, kMax},
        {"마법냥", 23, 1, 0, 1, 48, 1.15f, 4, 3, 48, 160, 0.4f, 1, 20, 6.5f, 0.005f, kMax},
        {"소환 +1", 24, 1, 1, 3, 0, 1.5f, 2.5f, 0, 5, 0, 0, 0, 0, 0, 0, kMax},
        {"슬롯 +1", 25, 1, 1, 2, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 999},
        {"소환 강화", 26, 1, 1, 2, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 999},
        {"합성 강화", 27, 1, 1, 2, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 999},
    };
    // The upgrade cards' caps: the make slots stop at 16, the two luck cards at level 20.
    t[25].maxLevel = 7;
    // Replaces the 999 given in the row. Card 24 gets no such cap and keeps INT_MAX.
    t[26].maxLevel = 20;
    t[27].maxLevel = 20;
    return t;
}
}  // namespace

// Built on the first call and shared afterwards. Callers get a const reference, so a record that
// needs to change its cards must hold a copy, as Init does.
const std::vector<CardData>& DefaultCardTable() {
    static const std::vector<CardData> table = BuildCardTable();
    return table;
}

std::vector<DayShopData> DefaultDayShopDatas() {
    return {{"star", 100, 0, 0}, {"0", 1, 0, 50}, {"4", 1, 0, 50}, {"9", 1, 0, 50}, {"free", 1, 0, 0}};
}

// Fills a separate record and then moves it over this one, so nothing of the old state survives,
// currencies and progress included.
void MyInfo::Init() {
    MyInfo fresh{ScalarsOnly{}};
    // Matches the card table, where card 0 is the only cat that starts with a curCnt of 1.
    fresh.selectCats = {0};
    fresh.boostTimes.assign(kBoostCnt, 0);
    fresh.dayShopResetTime = {2020, 4, 12, 5, 27, 0};
    fresh.freeboxTime = {2020, 4, 12, 5, 27, 0};
    fresh.logOutTimes = {2080, 4, 12, 5, 27, 0};
    fresh.newCnt.assign(kNewCnt, 0);
    fresh.firstTutorial.assign(kFirstTutorialCnt, 0);
    fresh.bgs = {1, 0, 0, 0, 0, 0};
    fresh.dayShopDatas = DefaultDayShopDatas();
    fresh.slotDatas.reserve(kSlotCnt);
    for (int i = 0; i < kSlotCnt; ++i) fresh.slotDatas.emplace_back(i, 0, 0, 0);
    fresh.cardDatas = DefaultCardTable();
    fresh.stageDescs.assign(kStageDescCnt, 0);
    *this = std::move(fresh);
}

namespace RecordRules {

// The percentages are derived from card levels, so they go stale until this runs again after a
// level change. Level 1 gives 1 * 2 + 10 = 12, and the level cap of 20 gives 50.
void GetPercent(MyInfo& info) {
    if (info.cardDatas.size() < MyInfo::kCardCnt) return;  // a loaded record is always padded to 28
    info.makePercent = info.cardDatas[26].level * 2 + 10;
    info.unionPercent = info.cardDatas[27].level * 2 + 10;
}

// Stage 3 with no rebirth still qualifies; stage 4, or a single rebirth at whatever stage, does
// not.
bool NeedsEarlyRestart(const MyInfo& info) {
    return info.rebirthCnt == 0 && info.stage <= 3;
}

void EarlyRestart(MyInfo& info, int startStar, int startDiamond) {
    info.Init();
    // Must follow Init, which would overwrite both currencies.
    info.diamond = startDiamond;
    info.star = startStar;
}

// Base values scale with the rebirth count, then grow once per stage by the ratios
// hpIncrease[0]/[1] for normal and [2]/[3] for boss. Two rebirths at stage 0 give 160 and 2000.
// Entries 1 and 3 are divisors and must not be zero.
void RebirthHitPoints(int rebirthCnt, int stage, const std::vector<int>& hpIncrease, BigInt& normal,
                      BigInt& boss) {
    normal = BigInt(80) * rebirthCnt;
    boss = BigInt(1000) * rebirthCnt;
    // With an incomplete ratio list the base values stand, without stage growth.
    if (hpIncrease.size() < 4) return;
    for (int i = 0; i < stage; ++i) {
        // Multiplying before dividing keeps the fraction: with 11 and 10, 80 becomes 880 and then
        // 88, whereas dividing first would give 8 * 11 only because 80 happens to divide evenly.
        normal = normal * hpIncrease[0] / hpIncrease[1];
        boss = boss * hpIncrease[2] / hpIncrease[3];
    }
}

void VersionRepair(MyInfo& info, const std::vector<int>& hpIncrease) {
    auto& cards = info.cardDatas;
    // A shorter card list skips the card repair as a whole, while backgrounds and hit points below
    // are still handled.
    if (cards.size() >= MyInfo::kCardCnt) {
        static constexpr int kCatMaxCnt[] = {5, 3, 2, 1};
        for (int id = 0; id < 24; ++id) {
            int rarity = cards[id].rarity;
            // A rarity outside 0 to 3 has no table entry, so that card keeps its stored maxCnt.
            if (rarity >= 0 && rarity < 4) cards[id].maxCnt = kCatMaxCnt[rarity];
        }
        cards[24].maxCnt = 3;
        static constexpr int kSlotMaxCnt[] = {2, 3, 4, 5, 6, 8, 10};  // by level 1..7
        int slotLevel = cards[25].level;
        // Level 4 reads index 3 and needs 5 cards; a level outside 1 to 7 gets 0 instead of
        // reading past the array.
        cards[25].maxCnt = slotLevel >= 1 && slotLevel <= 7 ? kSlotMaxCnt[slotLevel - 1] : 0;
        cards[26].maxCnt = cards[26].level + 1;
        cards[27].maxCnt = cards[27].level + 1;
    }
    // Six backgrounds with background 0 owned. Backgrounds bought with diamonds stay owned across an
    // app update: taking them away would lose what the player paid for.
    std::vector<int> bgs(MyInfo::kBgCnt, 0);
    // A shorter saved list leaves the remaining backgrounds at 0, and entries beyond kBgCnt are
    // dropped.
    for (int i = 1; i < MyInfo::kBgCnt && i < static_cast<int>(info.bgs.size()); ++i) bgs[i] = info.bgs[i];
    bgs[0] = 1;
    info.bgs = std::move(bgs);
    // Without a rebirth the base would be multiplied by zero, so the stored hit points are left as
    // they are.
    if (info.rebirthCnt > 0) {
        BigInt normal, boss;
        RebirthHitPoints(info.rebirthCnt, info.stage, hpIncrease, normal, boss);
        info.enemyHpstr = normal.ToString();
        info.bossHpstr = boss.ToString();
    }
}

}  // namespace RecordRules

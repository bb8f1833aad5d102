// The player record MyInfo and its element records, the default record and the start-up record rules.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/core/BigInt.h"

// One board slot: 0..14 make slots, 15..26 field slots.
struct SlotData {
    int slotID = 0;
    int isCat = 0;     // 1 while a cat stands on the slot
    int catID = 0;     // the cat's card id; -1 after the cat left
    int catGrade = 0;  // the cat's grade; -1 after the cat left

    SlotData() = default;
    SlotData(int slotID, int isCat, int catID, int catGrade)
        : slotID(slotID), isCat(isCat), catID(catID), catGrade(catGrade) {}
    friend bool operator==(const SlotData&, const SlotData&) = default;
};

// One card: cat kinds 0..23 (element = id / 4, rarity = id % 4), upgrade cards 24..27.
struct CardData {
    int cardID = 0;
    int level = 1;
    int maxLevel = 0;
    int curCnt = 0;  // copies held toward the next level
    int maxCnt = 0;  // copies the next level needs
    int rarity = 0;  // 0 normal, 1 rare, 2 epic, 3 legend
    int damage = 0;  // base damage at the current level
    int standardDamage = 0;
    float attackSpeed = 0;
    float range = 0;
    float skillvalue1 = 0;
    float skillvalue2 = 0;
    std::string Name;
    int increase = 0;  // kept in the record; nothing reads it
    int upDamage = 0;
    float upSkillvalue1 = 0;
    float upSkillvalue2 = 0;

    CardData() = default;
    CardData(std::string Name, int cardID, int level, int curCnt, int maxCnt, int damage, float attackSpeed,
             float range, int rarity, int standardDamage, float skillvalue1, float skillvalue2, int increase,
             int upDamage, float upSkillvalue1, float upSkillvalue2, int maxLevel);
    friend bool operator==(const CardData&, const CardData&) = default;
};

// One day-shop offer.
struct DayShopData {
    std::string itemID;  // "star"/"dia" for offer 0, a card id in decimal, or "free"
    int cnt = 0;
    int isSell = 0;  // 1 once bought today
    int price = 0;

    DayShopData() = default;
    DayShopData(std::string itemID, int cnt, int isSell, int price)
        : itemID(std::move(itemID)), cnt(cnt), isSell(isSell), price(price) {}
    friend bool operator==(const DayShopData&, const DayShopData&) = default;
};

// A box opening in progress.
struct OpenItem {
    int id = 0;      // 0 normal, 1 gold, 2 diamond, 3 legend
    int curcnt = 0;  // draws granted since the first one
    int maxcnt = 0;  // index of the last draw
    friend bool operator==(const OpenItem&, const OpenItem&) = default;
};

// The whole persistent state of the player. The declaration order is the key order of the save file.
struct MyInfo {
    std::string Version;
    int chapter = 0;
    int stage = 1;
    int maxStage = 50;
    int cash = 4;
    int star = 0;
    int diamond = 0;
    int makeCash = 4;
    int makeGrade = 1;
    int makePercent = 0;
    int unionPercent = 0;
    int dropCash = 1;
    int bossDropCash = 30;
    int rebirthCnt = 0;
    int adCnt = 0;
    int tutorial = 0;
    std::string enemyHpstr = "20";
    std::string bossHpstr = "200";
    int unlockedTypeCnt = 4;
    int fieldSlotCnt = 1;
    int makeSlotCnt = 9;
    int autoMerge = 1;
    int fastGameSettingsValue = 1;
    int sfx = 1;
    int bgm = 1;
    int isRebirth = 0;
    int isFailStage = 0;
    int goldBoxCnt = 0;
    int diaBoxCnt = 0;
    int legendBoxCnt = 0;
    int bossBoxCnt = 0;
    int lastBossBoxCnt = 0;
    int bossFail = 0;
    float sfxVolume = 1.0f;
    float bgmVolume = 1.0f;
    std::vector<int> firstTutorial;         // 9 one-time tip flags
    std::vector<int> stageDescs;            // 5 elements of the current row of stages
    std::vector<int> boostTimes;            // 4 remaining boost times
    std::vector<int> logOutTimes;           // date array: last moment the game ran
    std::vector<int> dayShopResetTime;      // date array
    std::vector<int> freeboxTime;           // date array
    std::vector<int> newCnt;                // 7 new-item badge counters
    std::vector<int> bgs;                   // 6 owned-background flags
    std::vector<int> selectCats;            // deployed cat kinds
    std::vector<DayShopData> dayShopDatas;  // 5 offers
    std::vector<SlotData> slotDatas;        // 27 slots by id
    std::vector<CardData> cardDatas;        // 28 cards by id
    OpenItem openItem;
    // What a boss box still owes when it closes: 0 nothing, 1 the next row of stages, 2 the next
    // chapter (its row and the chapter screen). Kept so a quit with the box panel open replays it.
    int rowChange = 0;
    // 1 while the chapter screen is bringing in the next chapter; a quit meanwhile replays the move.
    int chapterChange = 0;
    // Free boxes whose advert was watched and that are not opened yet: a quit before the box is
    // tapped keeps the box, as the bought boxes' counters do.
    int freeBoxCnt = 0;

    // Sizes the game indexes the containers by.
    static constexpr int kFirstTutorialCnt = 9;
    static constexpr int kStageDescCnt = 5;
    static constexpr int kBoostCnt = 4;
    static constexpr int kNewCnt = 7;
    static constexpr int kBgCnt = 6;
    static constexpr int kDayShopCnt = 5;
    static constexpr int kSlotCnt = 27;
    static constexpr int kCardCnt = 28;

    MyInfo() { Init(); }
    // Overwrites every field with its default and builds fresh containers.
    void Init();

    friend bool operator==(const MyInfo&, const MyInfo&) = default;

  private:
    // Scalar defaults only, containers empty: the starting point of Init.
    struct ScalarsOnly {};
    explicit MyInfo(ScalarsOnly) {}
};

// The 28 rows of the default card table, in card id order (maxLevel of 25..27 already 7, 20, 20).
const std::vector<CardData>& DefaultCardTable();
// The five default day-shop offers.
std::vector<DayShopData> DefaultDayShopDatas();

// Start-up rules for the record, applied by the game manager.
namespace RecordRules {

// makePercent and unionPercent from the levels of cards 26 and 27.
void GetPercent(MyInfo& info);

// A player still inside the first three stages of the first play starts again on every launch.
bool NeedsEarlyRestart(const MyInfo& info);
// Resets the record and gives the scene's starting stars and diamonds.
void EarlyRestart(MyInfo& info, int startStar, int startDiamond);

// The repair run once per change of the app version (before Version is updated): copies needed per
// card, owned backgrounds, and, after a rebirth, the hit points of the current stage recomputed with
// `hpIncrease` (numerator and denominator for normal enemies, then for the boss; both denominators
// non-zero). Backgrounds already bought stay owned; background 0 is always owned.
void VersionRepair(MyInfo& info, const std::vector<int>& hpIncrease);

// Hit points of a normal enemy and of the boss at `stage` after `rebirthCnt` rebirths, as the version
// repair computes them: 80 x rebirths and 1000 x rebirths grown `stage` times (multiply, then divide).
void RebirthHitPoints(int rebirthCnt, int stage, const std::vector<int>& hpIncrease, BigInt& normal,
                      BigInt& boss);

}  // namespace RecordRules

// The one table of bounds a loaded record is held to (the reasoning for each value is in the header).
#include "game/core/RecordBounds.h"

#include "game/core/FloatText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <iterator>
#include <string_view>

namespace RecordBounds {
namespace {

constexpr std::size_t kCatCards = 24;  // cards 0..23 are the cat kinds, 24..27 the upgrades

std::string Number(float v) { return ShortestFloatText(v); }

// Clamps members and notes each change; the first oversized list or text makes the record unreadable.
class Check {
  public:
    explicit Check(Outcome& out) : out_(out) {}

    void Clamp(const std::string& member, int& v, int lo, int hi) {
        if (v >= lo && v <= hi) return;
        const int was = v;
        v = std::clamp(v, lo, hi);
        Note(member, std::to_string(was), std::to_string(lo), std::to_string(hi), std::to_string(v));
    }
    void Clamp(const std::string& member, float& v, float lo, float hi) {
        if (v >= lo && v <= hi) return;
        const float was = v;
        v = std::clamp(v, lo, hi);
        Note(member, Number(was), Number(lo), Number(hi), Number(v));
    }
    void Each(const std::string& member, std::vector<int>& values, int lo, int hi) {
        for (std::size_t i = 0; i < values.size(); ++i) Clamp(member + "." + std::to_string(i), values[i], lo, hi);
    }
    // True when the list may be walked (it is not longer than any real record's).
    template <class T>
    bool Entries(const char* member, const std::vector<T>& list) {
        if (list.size() <= kMaxListEntries) return true;
        Unreadable(std::string("member \"") + member + "\" holds " + std::to_string(list.size()) +
                   " entries (at most " + std::to_string(kMaxListEntries) + ")");
        return false;
    }
    void Digits(const char* member, const std::string& text) {
        if (text.size() <= kMaxHitPointDigits) return;
        Unreadable(std::string("member \"") + member + "\" has " + std::to_string(text.size()) +
                   " characters (at most " + std::to_string(kMaxHitPointDigits) + ")");
    }

    void Note(const std::string& member, const std::string& was, const std::string& lo, const std::string& hi,
              const std::string& now) {
        out_.clamped.push_back("member \"" + member + "\" was " + was + ", outside " + lo + ".." + hi +
                               "; set to " + now);
    }
    void Note(const std::string& member, const std::string& was, const std::string& why, const std::string& now) {
        out_.clamped.push_back("member \"" + member + "\" was " + was + ", not " + why + "; set to " + now);
    }

  private:
    void Unreadable(std::string why) {
        if (out_.unreadable.empty()) out_.unreadable = std::move(why);
    }
    Outcome& out_;
};

}  // namespace

bool IsPossibleOpening(const OpenItem& open) {
    return open.id >= 0 && open.id <= 3 && open.maxcnt >= 0 && open.maxcnt <= kMaxOpenDraws && open.curcnt >= 0 &&
           open.curcnt <= open.maxcnt;
}

std::string OpeningText(const OpenItem& open) {
    return "{id " + std::to_string(open.id) + ", curcnt " + std::to_string(open.curcnt) + ", maxcnt " +
           std::to_string(open.maxcnt) + "}";
}

Outcome Apply(MyInfo& m) {
    Outcome out;
    Check c(out);
    // Texts and lists first: a record that is not real is refused before anything is clamped.
    c.Digits("enemyHpstr", m.enemyHpstr);
    c.Digits("bossHpstr", m.bossHpstr);
    const bool lists[] = {
        c.Entries("firstTutorial", m.firstTutorial), c.Entries("stageDescs", m.stageDescs),
        c.Entries("boostTimes", m.boostTimes),       c.Entries("logOutTimes", m.logOutTimes),
        c.Entries("dayShopResetTime", m.dayShopResetTime), c.Entries("freeboxTime", m.freeboxTime),
        c.Entries("newCnt", m.newCnt),               c.Entries("bgs", m.bgs),
        c.Entries("selectCats", m.selectCats),       c.Entries("dayShopDatas", m.dayShopDatas),
        c.Entries("slotDatas", m.slotDatas),         c.Entries("cardDatas", m.cardDatas),
    };
    const bool walkLists = std::all_of(std::begin(lists), std::end(lists), [](bool ok) { return ok; });
    if (!walkLists || !out.unreadable.empty()) return out;

    // Progress.
    c.Clamp("chapter", m.chapter, 0, kMaxChapter);
    c.Clamp("stage", m.stage, 1, kMaxStage);
    c.Clamp("rebirthCnt", m.rebirthCnt, 0, kMaxRebirthCnt);
    // The summon economy (money itself may hold any int; what is added to it saturates): the price and
    // the incomes only ever grow from 4, 1 and 30, and a price or income below 1 would turn a payment
    // into a gain or a kill into a loss.
    c.Clamp("makeCash", m.makeCash, 1, INT_MAX);
    c.Clamp("makeGrade", m.makeGrade, 1, kMaxGrade);
    c.Clamp("dropCash", m.dropCash, 1, INT_MAX);
    c.Clamp("bossDropCash", m.bossDropCash, 1, INT_MAX);
    // Element kinds in play index the element tables (four at the start, six at most).
    c.Clamp("unlockedTypeCnt", m.unlockedTypeCnt, 4, 6);
    c.Clamp("fieldSlotCnt", m.fieldSlotCnt, 1, kMaxFieldSlotCnt);
    c.Clamp("makeSlotCnt", m.makeSlotCnt, 9, 15);
    // Boxes waiting to be opened, and an opening in progress (its draws are resumed in a loop).
    c.Clamp("goldBoxCnt", m.goldBoxCnt, 0, kMaxBoxCnt);
    c.Clamp("freeBoxCnt", m.freeBoxCnt, 0, kMaxBoxCnt);
    c.Clamp("diaBoxCnt", m.diaBoxCnt, 0, kMaxBoxCnt);
    c.Clamp("legendBoxCnt", m.legendBoxCnt, 0, kMaxBoxCnt);
    c.Clamp("bossBoxCnt", m.bossBoxCnt, 0, kMaxBoxCnt);
    c.Clamp("lastBossBoxCnt", m.lastBossBoxCnt, 0, kMaxBoxCnt);
    if (!IsPossibleOpening(m.openItem)) {
        out.clamped.push_back("member \"openItem\" was " + OpeningText(m.openItem) +
                              ", not an opening a box begins; reset to no opening");
        m.openItem = OpenItem{};
    }
    // Volumes are fractions of full volume.
    c.Clamp("sfxVolume", m.sfxVolume, 0.0f, 1.0f);
    c.Clamp("bgmVolume", m.bgmVolume, 0.0f, 1.0f);
    // Boost times are seconds, at most one hour each; the row's entries are element numbers.
    c.Each("boostTimes", m.boostTimes, 0, 3600);
    c.Each("stageDescs", m.stageDescs, 0, 6);

    for (std::size_t i = 0; i < m.slotDatas.size(); ++i) {
        const std::string at = "slotDatas." + std::to_string(i) + ".";
        c.Clamp(at + "catGrade", m.slotDatas[i].catGrade, -1, kMaxGrade);
    }
    for (std::size_t i = 0; i < m.cardDatas.size(); ++i) {
        CardData& card = m.cardDatas[i];
        const std::string at = "cardDatas." + std::to_string(i) + ".";
        const int level = card.level;
        c.Clamp(at + "level", card.level, 1, kMaxCardLevel);
        c.Clamp(at + "curCnt", card.curCnt, 0, kMaxCardCopies);
        c.Clamp(at + "maxCnt", card.maxCnt, 0, kMaxCardCopies);
        c.Clamp(at + "rarity", card.rarity, 0, 3);
        c.Clamp(at + "damage", card.damage, 0, kMaxCardDamage + kMaxCardUpDamage * (kMaxCardLevel - 1));
        c.Clamp(at + "standardDamage", card.standardDamage, 0, kMaxCardDamage);
        c.Clamp(at + "upDamage", card.upDamage, 0, kMaxCardUpDamage);
        // A cat card cut to another level has the damage a level-up to it gives (within the bounds
        // above, the sum fits an int).
        if (card.level != level && i < kCatCards) {
            const int damage = card.standardDamage + card.upDamage * (card.level - 1);
            if (card.damage != damage) {
                c.Note(at + "damage", std::to_string(card.damage), "the damage of level " + std::to_string(card.level),
                       std::to_string(damage));
                card.damage = damage;
            }
        }
        c.Clamp(at + "skillvalue1", card.skillvalue1, 0.0f, kMaxSkillValue);
        c.Clamp(at + "skillvalue2", card.skillvalue2, 0.0f, kMaxSkillValue);
        c.Clamp(at + "upSkillvalue1", card.upSkillvalue1, 0.0f, kMaxSkillValue);
        c.Clamp(at + "upSkillvalue2", card.upSkillvalue2, 0.0f, kMaxSkillValue);
    }
    return out;
}

}  // namespace RecordBounds

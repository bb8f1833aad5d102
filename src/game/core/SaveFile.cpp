// Serialising, encoding and durably writing the player record, and reading it back with repairs.
#include "game/core/SaveFile.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/DurableFile.h"
#include "engine/JsonText.h"
#include "game/core/Base64.h"
#include "game/core/FloatText.h"
#include "game/core/ContentError.h"
#include "game/core/RecordBounds.h"

namespace SaveFile {
namespace {
using Json = nlohmann::ordered_json;

// JSON numbers are doubles; a float goes through its shortest decimal form so 0.6f is written "0.6"
// (not 0.6000000238418579) and reads back as exactly 0.6f. A non-finite value, which JSON cannot hold
// and which would make the whole file unreadable, is written as 0.
double FloatForJson(float f) {
    // JSON has no NaN or infinity, and the library would dump either one as null, which
    // Reader::Float refuses as not a number.
    if (!std::isfinite(f)) return 0.0;
    return std::strtod(ShortestFloatText(f).c_str(), nullptr);
}

// Starting from Json::array() matters for an empty list: a default Json value is null and would be
// written as "null", which Reader::Ints rejects, while this gives "[]".
Json IntArray(const std::vector<int>& v) {
    Json a = Json::array();
    for (int x : v) a.push_back(x);
    return a;
}

// The keys written by these overloads must match the ones FromJson looks up for the same type. A
// key that differs is no error on loading: the reader finds nothing under it and keeps the
// default, so the stored value is silently lost.
Json ToJsonValue(const SlotData& s) {
    Json j = Json::object();
    j["slotID"] = s.slotID;
    j["isCat"] = s.isCat;
    j["catID"] = s.catID;
    j["catGrade"] = s.catGrade;
    return j;
}

// The int members go in as they are; each float passes through FloatForJson, so a save that is
// loaded and written again keeps the same text for its floats.
Json ToJsonValue(const CardData& c) {
    Json j = Json::object();
    j["cardID"] = c.cardID;
    j["level"] = c.level;
    j["maxLevel"] = c.maxLevel;
    j["curCnt"] = c.curCnt;
    j["maxCnt"] = c.maxCnt;
    j["rarity"] = c.rarity;
    j["damage"] = c.damage;
    j["standardDamage"] = c.standardDamage;
    j["attackSpeed"] = FloatForJson(c.attackSpeed);
    j["range"] = FloatForJson(c.range);
    j["skillvalue1"] = FloatForJson(c.skillvalue1);
    j["skillvalue2"] = FloatForJson(c.skillvalue2);
    j["Name"] = c.Name;
    j["increase"] = c.increase;
    j["upDamage"] = c.upDamage;
    j["upSkillvalue1"] = FloatForJson(c.upSkillvalue1);
    j["upSkillvalue2"] = FloatForJson(c.upSkillvalue2);
    return j;
}

Json ToJsonValue(const DayShopData& d) {
    Json j = Json::object();
    j["itemID"] = d.itemID;
    j["cnt"] = d.cnt;
    j["isSell"] = d.isSell;
    j["price"] = d.price;
    return j;
}

// The element type picks the ToJsonValue overload, so a new kind of list needs only an overload of
// its own. An empty list is written as "[]", which FromJson then fills up with default entries.
template <class T>
Json ObjectArray(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& x : v) a.push_back(ToJsonValue(x));
    return a;
}

// Reads members onto defaults and records the first type fault; the record is only used when none.
class Reader {
  public:
    // An empty reason means no fault so far; Fail always stores a non-empty text, so the string
    // doubles as the flag.
    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }

    // A missing key leaves `out` as it was, which is how defaults survive; a key that is present
    // with the wrong type, null included, is a fault. `where` is the path put before the key in
    // the message: "cardDatas.3." and "level" give "cardDatas.3.level".
    void Int(const Json& obj, const char* key, int& out, const std::string& where = {}) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!ReadInt(*it, out)) Fail(where + key, "is not a 32-bit integer");
    }
    void Float(const Json& obj, const char* key, float& out, const std::string& where = {}) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        // Whole numbers are accepted as well, so a volume stored as 1 reads as 1.0f.
        if (!it->is_number()) return Fail(where + key, "is not a number");
        // A double past the float range has no float value (the conversion would be undefined).
        const double d = it->get<double>();
        // The test is written as a negated <= so that a NaN, for which every comparison is false,
        // would be refused too.
        if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return Fail(where + key, "is outside the float range");
        out = static_cast<float>(d);
    }
    void String(const Json& obj, const char* key, std::string& out, const std::string& where = {}) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_string()) return Fail(where + key, "is not a string");
        out = it->get<std::string>();
    }
    // A present array replaces the default; `defaults` pads it up to its size.
    void Ints(const Json& obj, const char* key, std::vector<int>& out, const std::vector<int>& defaults) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_array()) return Fail(key, "is not an array");
        // The values are gathered in a local list, so a bad element leaves `out` untouched.
        std::vector<int> values;
        values.reserve(it->size());
        for (const auto& e : *it) {
            int v = 0;
            if (!ReadInt(e, v)) return Fail(key, "holds a value that is not a 32-bit integer");
            values.push_back(v);
        }
        // With four defaults, a stored [5,6,7] becomes 5, 6, 7 and defaults[3], and an empty array
        // becomes the whole default list. A stored list longer than the defaults keeps all its
        // entries here; its length is judged later by RecordBounds::Apply.
        for (std::size_t i = values.size(); i < defaults.size(); ++i) values.push_back(defaults[i]);
        out = std::move(values);
    }
    // Returns the array under `key`, or null both when the key is missing and when its type is
    // wrong. The caller leaves its default list alone in either case, and ok() tells the two
    // apart. The pointer refers into `obj`, so the parsed document must outlive it and stay
    // unchanged.
    const Json* Objects(const Json& obj, const char* key) {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_array()) {
            Fail(key, "is not an array");
            return nullptr;
        }
        // Elements are checked up front because find() on a value that is not an object just
        // returns end(): an entry such as 5 would otherwise pass as an object with every member
        // missing and turn into a default entry.
        for (const auto& e : *it) {
            if (!e.is_object()) {
                Fail(key, "holds a value that is not an object");
                return nullptr;
            }
        }
        return &*it;
    }
    // Only the first fault is kept, so the order of the reads in FromJson decides which one is
    // named. Reading may go on after a fault; the half-filled record is dropped at the end.
    void Fail(const std::string& key, const char* problem) {
        if (why_.empty()) why_ = "member \"" + key + "\" " + problem;
    }

  private:
    // Takes only integers within the int range and leaves `out` unchanged otherwise; 3.0 is stored
    // as a floating-point number and is refused.
    static bool ReadInt(const Json& j, int& out) {
        // The unsigned case has to come first, since is_number_integer() is true for unsigned
        // values too. Read as a signed 64-bit number, 18446744073709551615 would turn into -1 and
        // pass the range test below.
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(v);
            return true;
        }
        if (j.is_number_integer()) {
            auto v = j.get<std::int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
            out = static_cast<int>(v);
            return true;
        }
        return false;
    }
    std::string why_;
};

// Strict check of a whole text, one sequence at a time; an empty text passes. Strings from the
// file are written back by ToJson, and the library's dump throws on bytes that are not UTF-8.
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is
        // 4. A stray continuation byte (10xxxxxx) or a byte from 0xF8 up gives 0 and is refused.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The second test catches a sequence cut off by the end of the text, so the loop below
        // never reads past it.
        if (len == 0 || i + len > s.size()) return false;
        // Keeps the payload bits of the lead byte; each continuation byte then adds six. E2 82 AC
        // goes 0x2, 0x82, 0x20AC.
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by the sequence length, so its first entry is only a filler. C0 80
        // decodes to 0, which is below kMin[2] = 0x80 and therefore overlong.
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

// Digits and one hyphen only, because the text becomes part of a file name, where Windows allows
// no colon. The zero padding makes names sort in order of time.
std::string Stamp(const LocalDateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}
}  // namespace

// A new member of the record needs a line here and one in FromJson. With only this one it is
// written but comes back as its default; with only the other it is never stored. The ordered Json
// type keeps the members in the order they are assigned here.
std::string ToJson(const MyInfo& m) {
    Json j = Json::object();
    j["Version"] = m.Version;
    j["chapter"] = m.chapter;
    j["stage"] = m.stage;
    j["maxStage"] = m.maxStage;
    j["cash"] = m.cash;
    j["star"] = m.star;
    j["diamond"] = m.diamond;
    j["makeCash"] = m.makeCash;
    j["makeGrade"] = m.makeGrade;
    j["makePercent"] = m.makePercent;
    j["unionPercent"] = m.unionPercent;
    j["dropCash"] = m.dropCash;
    j["bossDropCash"] = m.bossDropCash;
    j["rebirthCnt"] = m.rebirthCnt;
    j["adCnt"] = m.adCnt;
    j["tutorial"] = m.tutorial;
    j["enemyHpstr"] = m.enemyHpstr;
    j["bossHpstr"] = m.bossHpstr;
    j["unlockedTypeCnt"] = m.unlockedTypeCnt;
    j["fieldSlotCnt"] = m.fieldSlotCnt;
    j["makeSlotCnt"] = m.makeSlotCnt;
    j["autoMerge"] = m.autoMerge;
    j["fastGameSettingsValue"] = m.fastGameSettingsValue;
    j["sfx"] = m.sfx;
    j["bgm"] = m.bgm;
    j["isRebirth"] = m.isRebirth;
    j["isFailStage"] = m.isFailStage;
    j["goldBoxCnt"] = m.goldBoxCnt;
    j["diaBoxCnt"] = m.diaBoxCnt;
    j["legendBoxCnt"] = m.legendBoxCnt;
    j["bossBoxCnt"] = m.bossBoxCnt;
    j["lastBossBoxCnt"] = m.lastBossBoxCnt;
    j["bossFail"] = m.bossFail;
    j["sfxVolume"] = FloatForJson(m.sfxVolume);
    j["bgmVolume"] = FloatForJson(m.bgmVolume);
    j["firstTutorial"] = IntArray(m.firstTutorial);
    j["stageDescs"] = IntArray(m.stageDescs);
    j["boostTimes"] = IntArray(m.boostTimes);
    j["logOutTimes"] = IntArray(m.logOutTimes);
    j["dayShopResetTime"] = IntArray(m.dayShopResetTime);
    j["freeboxTime"] = IntArray(m.freeboxTime);
    j["newCnt"] = IntArray(m.newCnt);
    j["bgs"] = IntArray(m.bgs);
    j["selectCats"] = IntArray(m.selectCats);
    j["dayShopDatas"] = ObjectArray(m.dayShopDatas);
    j["slotDatas"] = ObjectArray(m.slotDatas);
    j["cardDatas"] = ObjectArray(m.cardDatas);
    Json open = Json::object();
    open["id"] = m.openItem.id;
    open["curcnt"] = m.openItem.curcnt;
    open["maxcnt"] = m.openItem.maxcnt;
    j["openItem"] = std::move(open);
    j["rowChange"] = m.rowChange;
    j["chapterChange"] = m.chapterChange;
    j["freeBoxCnt"] = m.freeBoxCnt;
    // Without an indent argument the text has no line breaks or padding, which keeps the Base64
    // form short.
    return j.dump();
}

std::string Encode(const MyInfo& info) {
    return Base64::Encode(ToJson(info));
}

// Works in stages, each relying on the one before: parse, read members with type checks, apply the
// bounds, check the hit points. `why` is written only on failure, and both pointers may be null.
// `clamped` is filled before the hit-point check, so use it only together with a returned record.
std::optional<MyInfo> FromJson(std::string_view text, std::string* why, std::vector<std::string>* clamped) {
    auto fail = [&](std::string reason) -> std::optional<MyInfo> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    std::string parseWhy;
    Json j = eng::ParseJson<Json>(text, &parseWhy);
    if (j.is_discarded()) return fail(parseWhy);
    if (!j.is_object()) return fail("not a JSON object");

    // `m` starts from the same values, so a key the file lacks keeps its default; this untouched
    // copy supplies the padding for short lists.
    const MyInfo defaults;
    MyInfo m;
    Reader r;
    r.String(j, "Version", m.Version);
    r.Int(j, "chapter", m.chapter);
    r.Int(j, "stage", m.stage);
    r.Int(j, "maxStage", m.maxStage);
    r.Int(j, "cash", m.cash);
    r.Int(j, "star", m.star);
    r.Int(j, "diamond", m.diamond);
    r.Int(j, "makeCash", m.makeCash);
    r.Int(j, "makeGrade", m.makeGrade);
    r.Int(j, "makePercent", m.makePercent);
    r.Int(j, "unionPercent", m.unionPercent);
    r.Int(j, "dropCash", m.dropCash);
    r.Int(j, "bossDropCash", m.bossDropCash);
    r.Int(j, "rebirthCnt", m.rebirthCnt);
    r.Int(j, "adCnt", m.adCnt);
    r.Int(j, "tutorial", m.tutorial);
    r.String(j, "enemyHpstr", m.enemyHpstr);
    r.String(j, "bossHpstr", m.bossHpstr);
    r.Int(j, "unlockedTypeCnt", m.unlockedTypeCnt);
    r.Int(j, "fieldSlotCnt", m.fieldSlotCnt);
    r.Int(j, "makeSlotCnt", m.makeSlotCnt);
    r.Int(j, "autoMerge", m.autoMerge);
    r.Int(j, "fastGameSettingsValue", m.fastGameSettingsValue);
    r.Int(j, "sfx", m.sfx);
    r.Int(j, "bgm", m.bgm);
    r.Int(j, "isRebirth", m.isRebirth);
    r.Int(j, "isFailStage", m.isFailStage);
    r.Int(j, "goldBoxCnt", m.goldBoxCnt);
    r.Int(j, "diaBoxCnt", m.diaBoxCnt);
    r.Int(j, "legendBoxCnt", m.legendBoxCnt);
    r.Int(j, "bossBoxCnt", m.bossBoxCnt);
    r.Int(j, "lastBossBoxCnt", m.lastBossBoxCnt);
    r.Int(j, "bossFail", m.bossFail);
    r.Float(j, "sfxVolume", m.sfxVolume);
    r.Float(j, "bgmVolume", m.bgmVolume);
    r.Ints(j, "firstTutorial", m.firstTutorial, defaults.firstTutorial);
    r.Ints(j, "stageDescs", m.stageDescs, defaults.stageDescs);
    // An older file held three boosts: the old values stay in 0..2 and the fourth starts at 0 (the
    // padding to four entries does exactly that).
    r.Ints(j, "boostTimes", m.boostTimes, defaults.boostTimes);
    // Date arrays are kept as stored: one of another length reads as the fixed 1995 date by rule.
    static const std::vector<int> kNoPadding;
    r.Ints(j, "logOutTimes", m.logOutTimes, kNoPadding);
    r.Ints(j, "dayShopResetTime", m.dayShopResetTime, kNoPadding);
    r.Ints(j, "freeboxTime", m.freeboxTime, kNoPadding);
    r.Ints(j, "newCnt", m.newCnt, defaults.newCnt);
    r.Ints(j, "bgs", m.bgs, defaults.bgs);
    r.Ints(j, "selectCats", m.selectCats, defaults.selectCats);  // summons draw from at least one kind

    // The default list is cleared only once the file is known to hold one. Each entry then starts
    // from the default at the same position, so {"cnt":2} changes the count and keeps the rest of
    // that entry.
    if (const Json* a = r.Objects(j, "dayShopDatas")) {
        const auto base = DefaultDayShopDatas();
        m.dayShopDatas.clear();
        for (std::size_t i = 0; i < a->size() && r.ok(); ++i) {
            DayShopData d = i < base.size() ? base[i] : DayShopData{};
            const Json& e = (*a)[i];
            std::string where = "dayShopDatas." + std::to_string(i) + ".";
            r.String(e, "itemID", d.itemID, where);
            r.Int(e, "cnt", d.cnt, where);
            r.Int(e, "isSell", d.isSell, where);
            r.Int(e, "price", d.price, where);
            m.dayShopDatas.push_back(std::move(d));
        }
        // A list shorter than the default one is completed from the position where it stopped.
        for (std::size_t i = m.dayShopDatas.size(); i < base.size(); ++i) m.dayShopDatas.push_back(base[i]);
    }
    if (const Json* a = r.Objects(j, "slotDatas")) {
        m.slotDatas.clear();
        // The loop ends at the first fault, since the record is refused then anyway.
        for (std::size_t i = 0; i < a->size() && r.ok(); ++i) {
            // Members the entry leaves out keep this start: the position as the first value and
            // zeros for the others.
            SlotData s(static_cast<int>(i), 0, 0, 0);
            const Json& e = (*a)[i];
            std::string where = "slotDatas." + std::to_string(i) + ".";
            r.Int(e, "slotID", s.slotID, where);
            r.Int(e, "isCat", s.isCat, where);
            r.Int(e, "catID", s.catID, where);
            r.Int(e, "catGrade", s.catGrade, where);
            m.slotDatas.push_back(s);
        }
        // Brings a short list up to kSlotCnt entries. Nothing is cut from a longer one here.
        for (int i = static_cast<int>(m.slotDatas.size()); i < MyInfo::kSlotCnt; ++i)
            m.slotDatas.emplace_back(i, 0, 0, 0);
    }
    if (const Json* a = r.Objects(j, "cardDatas")) {
        const auto& table = DefaultCardTable();
        m.cardDatas.clear();
        for (std::size_t i = 0; i < a->size() && r.ok(); ++i) {
            CardData c = i < table.size() ? table[i] : CardData{};
            // A card past the end of the table has no default row to take its number from, so it
            // gets its position. A cardID in the file still replaces it.
            if (i >= table.size()) c.cardID = static_cast<int>(i);
            const Json& e = (*a)[i];
            std::string where = "cardDatas." + std::to_string(i) + ".";
            r.Int(e, "cardID", c.cardID, where);
            r.Int(e, "level", c.level, where);
            r.Int(e, "maxLevel", c.maxLevel, where);
            r.Int(e, "curCnt", c.curCnt, where);
            r.Int(e, "maxCnt", c.maxCnt, where);
            r.Int(e, "rarity", c.rarity, where);
            r.Int(e, "damage", c.damage, where);
            r.Int(e, "standardDamage", c.standardDamage, where);
            r.Float(e, "attackSpeed", c.attackSpeed, where);
            r.Float(e, "range", c.range, where);
            r.Float(e, "skillvalue1", c.skillvalue1, where);
            r.Float(e, "skillvalue2", c.skillvalue2, where);
            r.String(e, "Name", c.Name, where);
            r.Int(e, "increase", c.increase, where);
            r.Int(e, "upDamage", c.upDamage, where);
            r.Float(e, "upSkillvalue1", c.upSkillvalue1, where);
            r.Float(e, "upSkillvalue2", c.upSkillvalue2, where);
            m.cardDatas.push_back(std::move(c));
        }
        // A save from a time when the table had fewer cards gets the missing ones with their
        // default values.
        for (std::size_t i = m.cardDatas.size(); i < table.size(); ++i) m.cardDatas.push_back(table[i]);
    }
    // Only types are checked here. Whether the three numbers make sense together is decided by
    // IsPossibleOpening, which RecordBounds::Apply calls.
    if (auto it = j.find("openItem"); it != j.end()) {
        if (!it->is_object()) {
            r.Fail("openItem", "is not an object");
        } else {
            r.Int(*it, "id", m.openItem.id, "openItem.");
            r.Int(*it, "curcnt", m.openItem.curcnt, "openItem.");
            r.Int(*it, "maxcnt", m.openItem.maxcnt, "openItem.");
        }
    }
    r.Int(j, "rowChange", m.rowChange);
    r.Int(j, "chapterChange", m.chapterChange);
    r.Int(j, "freeBoxCnt", m.freeBoxCnt);
    // This has to come before the bounds: after a fault the loops above stop early, so lists may
    // be incomplete and clamping them would report changes to a record nobody gets.
    if (!r.ok()) return fail(r.why());
    // Changes `m` in place: a stage of 0 becomes 1, and 2147483647 becomes 100000.
    RecordBounds::Outcome bounds = RecordBounds::Apply(m);
    if (!bounds.unreadable.empty()) return fail(std::move(bounds.unreadable));
    if (clamped) *clamped = std::move(bounds.clamped);
    // The hit points are parsed as whole numbers at start-up; anything else is a damaged record.
    if (!BigInt::FromString(m.enemyHpstr)) return fail("member \"enemyHpstr\" is not a whole number");
    // Apply has already refused texts over kMaxHitPointDigits characters, which limits the work of
    // these two conversions.
    if (!BigInt::FromString(m.bossHpstr)) return fail("member \"bossHpstr\" is not a whole number");
    return m;
}

// Undoes Encode. The size is tested before anything else, so the cost of decoding and parsing is
// limited whatever the caller passes in.
std::optional<MyInfo> Decode(std::string_view fileText, std::string* why, std::vector<std::string>* clamped) {
    if (fileText.size() > RecordBounds::kMaxFileBytes) {
        if (why)
            *why = "larger than " + std::to_string(RecordBounds::kMaxFileBytes / 1024) + " KB (" +
                   std::to_string(fileText.size()) + " bytes)";
        return std::nullopt;
    }
    auto bytes = Base64::Decode(fileText);
    if (!bytes) {
        if (why) *why = "not Base64 text";
        return std::nullopt;
    }
    // Decoded Base64 can be any bytes, so the text is checked before the JSON parser sees it.
    if (!IsUtf8(*bytes)) {
        if (why) *why = "not UTF-8 text";
        return std::nullopt;
    }
    return FromJson(*bytes, why, clamped);
}

// On failure the message goes either to `failure` or to the error log, not to both: a caller that
// passes a string has to report it itself.
bool Save(const MyInfo& info, const std::filesystem::path& file, std::string* failure) {
    std::string why;
    if (eng::ReplaceFileDurably(file, Encode(info), &why)) return true;
    std::string line = kSaveFailedPrefix + why;
    if (failure) *failure = std::move(line);
    else ErrorLog::Write(line);
    return false;
}

// Returns false for a missing file, a folder or a read error. An empty file gives true and an
// empty text, and judging that is left to Decode.
bool ReadText(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // One byte past the limit is enough for Decode to refuse the file without reading all of it.
    text.resize(RecordBounds::kMaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read with eofbit and failbit set, which is the
    // normal case here. Only badbit means a real read error, so testing the stream as a whole
    // would reject every ordinary save.
    if (in.bad()) return false;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

// Ends in one of three ways: the untouched result when there is no file, Loaded with the record,
// or Recovered with the reason and a default record. `now` serves only to name the file kept
// aside.
LoadResult Load(const std::filesystem::path& file, const LocalDateTime& now) {
    LoadResult result;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return result;  // first run

    std::string text;
    const bool read = ReadText(file, text);
    std::string why;
    if (read) {
        std::vector<std::string> clamped;
        if (auto info = Decode(text, &why, &clamped)) {
            result.kind = LoadResult::Kind::Loaded;
            result.info = std::move(*info);
            // Values no real play reaches were brought into range; each is named once.
            constexpr std::size_t kShown = 10;
            for (std::size_t i = 0; i < clamped.size() && i < kShown; ++i)
                ErrorLog::Write("save file " + file.string() + ": " + clamped[i]);
            // With 13 clamped members the log gets ten lines and then "3 more"; result.clamped
            // still receives all 13.
            if (clamped.size() > kShown)
                ErrorLog::Write("save file " + file.string() + ": " + std::to_string(clamped.size() - kShown) +
                                " more members were outside their bounds and set to the nearest bound");
            result.clamped = std::move(clamped);
            return result;
        }
    } else {
        why = "the file cannot be read";
    }

    // Keep the damaged file beside the new one so nothing the player had is destroyed.
    result.kind = LoadResult::Kind::Recovered;
    result.problem = why;
    // += appends to the name without a separator, so the kept file lies in the same folder under
    // the full old name plus ".bad-" and the stamp.
    std::filesystem::path base = file;
    base += ".bad-" + Stamp(now);
    std::filesystem::path aside = base;
    // Two damaged files within one second would get the same name, so "-2", "-3" and so on up to
    // "-999" are tried until one is free.
    for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
        aside = base;
        aside += '-';
        aside += std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        // Renaming can fail where copying works (a read-only file in a writable folder).
        ec.clear();
        // Without an overwrite option copy_file fails when the target exists, so a file kept
        // earlier is not replaced. After a copy the damaged file also remains under its own name.
        std::filesystem::copy_file(file, aside, ec);
    }
    // `ec` now holds the result of the last attempt, rename or copy. keptAside is set only on
    // success, and the game starts anew in both cases.
    if (!ec) {
        result.keptAside = aside;
        ErrorLog::Write("save file " + file.string() + " is unreadable (" + why + "); kept aside as " +
                        aside.string() + ", starting a new game");
    } else {
        ErrorLog::Write("save file " + file.string() + " is unreadable (" + why +
                        ") and could not be kept aside (" + ec.message() + "); starting a new game");
    }
    return result;
}

}  // namespace SaveFile

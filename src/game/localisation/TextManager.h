// The text table: every player-facing text by category and row, loaded per language.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/LateGlyphs.h"
#include "game/localisation/FontSettingsData.h"

namespace eng {
class Prefs;
class Resources;
}  // namespace eng

// The stored preference "language" and the resource name use these values.
enum class Language : int {
    None = -1,
    English = 0,
    Korean = 1,
    Japanese = 2,
    ChineseSimplified = 3,
    ChineseTraditional = 4,
    French = 5,
    German = 6,
    Portuguese = 7,
    Russian = 8,
    Spanish = 9,
    Vietnamese = 10,  // in the list only: never chosen automatically, no resource
    Indonesian = 11,
};

// The categories of the table, stored under their names as keys.
enum class TextType : int { cat = 0, upgrade = 1, shop = 2, tutorial = 3, chapter = 4, other = 5 };

// A multicast list of handlers without arguments; raising an empty list does nothing.
class TextFontEvent {
  public:
    int Subscribe(std::function<void()> handler) {
        handlers_.emplace_back(nextId_, std::move(handler));
        return nextId_++;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void Raise() {
        auto copy = handlers_;  // a handler may subscribe or unsubscribe while being called
        for (auto& h : copy) h.second();
    }
    std::size_t Count() const { return handlers_.size(); }

  private:
    std::vector<std::pair<int, std::function<void()>>> handlers_;
    int nextId_ = 1;
};

class TextManager {
  public:
    static inline TextManager* Instance = nullptr;
    // The language loaded last (a Language value).
    static inline int currentLanguage = static_cast<int>(Language::None);
    // Raised after every load, so fonts and the boss-fight sign follow the language.
    static inline TextFontEvent UpdateTextFont;

    static constexpr const char* kPrefKey = "language";

    // The font table: which family each language's labels use (read at creation).
    FontSettingsData Settings;

    // Resources give "Text/<Language>.json"; the preference store keeps the chosen language.
    TextManager(const eng::Resources& resources, eng::Prefs& prefs);
    ~TextManager();
    TextManager(const TextManager&) = delete;
    TextManager& operator=(const TextManager&) = delete;

    // Creation: becomes Instance, reads the preference "language" (-1 when unset; then the first of the
    // device's preferred locales decides), reads the font table and loads that language.
    void Create(const std::vector<std::string>& deviceLocales);

    // Where some languages' glyphs come after the start (a browser tab): how to ask about them (set
    // before Create). Empty: every family is there.
    void SetLateGlyphs(LateGlyphs late) { late_ = std::move(late); }

    // Loads a language: stores it under "language" at once, reads its resource and raises
    // UpdateTextFont. A language without a resource loads the English texts (logged as a content error)
    // while staying the chosen language. A language whose family cannot be drawn yet is only chosen
    // (stored, and its glyphs asked for): the texts shown stay those of the language before (English
    // when there was none yet) until its glyphs are there (GlyphsArrived), so no label goes blank.
    void LoadText(int language);
    // The language the player chose last: the one shown, or the one whose glyphs are on their way.
    int ChosenLanguage() const { return pending_ != kNone ? pending_ : currentLanguage; }
    bool LanguagePending() const { return pending_ != kNone; }
    // More glyphs have arrived: a chosen language whose family can be drawn now is loaded.
    void GlyphsArrived();
    // The glyphs of `language` could not be brought: when it is the one waited for, the choice goes
    // back to the language shown (stored again), which stays.
    void GlyphsFailed(int language);
    // The "other" row of the settings' line shown while a chosen language's glyphs are on their way.
    static constexpr int kLanguageLoadingRow = 51;

    std::string GetCat(int id) const { return Get(TextType::cat, id); }
    std::string GetUpgrade(int id) const { return Get(TextType::upgrade, id); }
    std::string GetRarity(int id) const { return Get(TextType::upgrade, id + 29); }
    std::string GetShop(int id) const { return Get(TextType::shop, id); }
    std::string GetShopTitle(int id) const { return Get(TextType::shop, id + 4); }
    std::string GetShopItemName(int id) const { return Get(TextType::shop, id + 13); }
    std::string GetTutorial(int id) const { return Get(TextType::tutorial, id); }
    std::string GetChapterName(int id) const { return Get(TextType::chapter, id); }
    std::string GetOther(int id) const { return Get(TextType::other, id); }
    // The "other" rows that put stage numbers in each language's own order: one stage ("Stage {0}")
    // and a range of them ("Stages {0}–{1}").
    static constexpr int kStageNumberRow = 50, kStageRangeRow = 49;
    // An "other" row with "{0}", "{1}"... replaced by `values` in order.
    std::string GetOther(int id, std::initializer_list<std::string> values) const {
        return Fill(GetOther(id), values);
    }
    // `pattern` with every "{i}" replaced by values[i]; a value without its place follows after a space.
    static std::string Fill(std::string pattern, std::initializer_list<std::string> values);
    // The string at `row` of a category; a missing category or row is a content error (logged once per
    // load) and gives the empty string.
    std::string Get(TextType type, int row) const;
    // Rows held by a category (0 when it is missing).
    int RowCount(TextType type) const;

    // "cat", "upgrade", "shop", "tutorial", "chapter", "other"; "" for other values.
    static const char* TypeKey(TextType type);
    // The enumeration name ("English", "ChineseTraditional"...), "" for None and unknown values.
    static const char* LanguageName(int language);
    // The label of the settings' language list ("English", "한국어"...); "-" for any other value.
    static const char* LanguageLabel(int language);
    // The game's language for a device locale such as "pt_BR", "zh-Hant", "ko_KR.UTF-8": French,
    // German, Japanese, Korean, Portuguese, Russian, Spanish and Chinese with a known script or region
    // have their language; everything else (plain English, generic Chinese, Italian...) is English.
    static Language LanguageFromLocale(std::string_view locale);
    // The resource path of a language's texts: "Text/" + its name + ".json".
    static std::string ResourcePath(int language);

    // The categories of one text table's JSON text (of file `path`, for the error lines), into `dic`.
    // False, with an error line and `dic` untouched, when the text is not a JSON object; a missing or
    // malformed category or row is reported and skipped (a malformed row reads as "").
    static bool ParseTable(std::string_view text, const std::string& path,
                           std::map<std::string, std::vector<std::string>>& dic);

  private:
    static constexpr int kNone = static_cast<int>(Language::None);
    bool ReadTable(const std::string& path, bool reportMissing);
    // Whether the labels of `language` can be drawn now (its family is there).
    bool GlyphsReady(int language) const;
    // Makes `language` the one shown: reads its table and raises UpdateTextFont.
    void Show(int language);

    const eng::Resources& resources_;
    eng::Prefs& prefs_;
    std::map<std::string, std::vector<std::string>> dic;
    std::string loadedPath_;
    mutable std::set<std::pair<int, int>> reported_;  // misses already logged since the last load
    LateGlyphs late_;
    int pending_ = kNone;  // chosen, its glyphs on their way
    bool shown_ = false;   // a language's texts have been loaded into this table
};

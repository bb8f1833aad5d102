// Loading the per-language text table, its lookups and the device-language choice.
#include "game/localisation/TextManager.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/JsonText.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "game/core/ContentError.h"

namespace {
// The categories ParseTable looks for. A type left out here is never loaded, and Get would report
// its rows as missing.
constexpr TextType kTypes[] = {TextType::cat,      TextType::upgrade, TextType::shop,
                               TextType::tutorial, TextType::chapter, TextType::other};
// Indexed by Language value. The same name is the file name in ResourcePath and the spelling the
// font table uses, so changing one also means changing the data.
constexpr const char* kNames[] = {
    "English", "Korean",     "Japanese", "ChineseSimplified", "ChineseTraditional", "French",
    "German",  "Portuguese", "Russian",  "Spanish",           "Vietnamese",         "Indonesian"};
// Indexed by Language value too, but with ten entries to the twelve names above: values 10 and 11
// get "-" from LanguageLabel.
constexpr const char* kLabels[] = {"English",  "한국어",  "日本語",    "简体中文", "繁體中文",
                                   "Français", "Deutsch", "Português", "Русский",  "Español"};
}  // namespace

TextManager::TextManager(const eng::Resources& resources, eng::Prefs& prefs)
    : resources_(resources), prefs_(prefs) {}

TextManager::~TextManager() {
    // Another manager may have taken over Instance through its own Create; that one must stay.
    if (Instance == this) Instance = nullptr;
}

void TextManager::Create(const std::vector<std::string>& deviceLocales) {
    // Set before anything loads, because LoadText can raise UpdateTextFont and the label
    // localisers then read their settings through Instance. Settings comes next for the same
    // reason, and because GlyphsReady asks it for the family.
    Instance = this;
    if (auto fonts = resources_.ReadText(FontSettingsData::kResourcePath))
        Settings = FontSettingsData::Parse(*fonts, FontSettingsData::kResourcePath);
    else
        ErrorLog::Report({FontSettingsData::kResourcePath, "", "missing"});
    int language = prefs_.GetInt(kPrefKey, -1);
    // -1 means no saved choice. Only the first device locale is considered, and LoadText saves the
    // result, so later starts use the saved language instead of the device's.
    if (language == -1) {
        language = static_cast<int>(deviceLocales.empty() ? Language::English
                                                          : LanguageFromLocale(deviceLocales.front()));
    }
    LoadText(language);
}

void TextManager::LoadText(int language) {
    // The choice is saved even if its glyphs are still to come, so it survives a restart in the
    // meantime. GlyphsFailed puts the shown language back.
    prefs_.SetInt(kPrefKey, language);
    prefs_.Save();
    if (!GlyphsReady(language)) {
        pending_ = language;
        // Labels need some text while the glyphs are awaited. This runs before the fetch so that
        // currentLanguage, passed along with the wanted one, is the language really on show.
        if (!shown_) Show(static_cast<int>(Language::English));  // this table's first load
        if (late_.fetch) late_.fetch(language, currentLanguage);
        return;
    }
    // Drops an earlier language still waiting for glyphs, so that its late arrival cannot replace
    // this newer choice.
    pending_ = kNone;
    Show(language);
}

void TextManager::GlyphsArrived() {
    // The call does not say which glyphs came, so the waiting language is checked again and goes
    // on waiting if they were for another family.
    if (pending_ == kNone || !GlyphsReady(pending_)) return;
    const int language = pending_;
    // Cleared before Show, whose listeners may start another load; clearing afterwards would wipe
    // out the language that load left pending.
    pending_ = kNone;
    Show(language);
}

void TextManager::GlyphsFailed(int language) {
    // A failure counts only for the language still awaited. If Japanese was asked for and then
    // Korean, a late failure of Japanese changes nothing.
    if (pending_ == kNone || pending_ != language) return;
    pending_ = kNone;
    prefs_.SetInt(kPrefKey, currentLanguage);
    prefs_.Save();
}

bool TextManager::GlyphsReady(int language) const {
    // Without this callback no glyphs are treated as late, and each language is shown at once.
    if (!late_.familyReady) return true;
    const std::string family = Settings.FamilyOf(language);
    // A language without a family of its own is drawn in the labels' fonts as they are.
    return family.empty() || late_.familyReady(family);
}

void TextManager::Show(int language) {
    shown_ = true;
    currentLanguage = language;
    // Rows of the previous language must not show through where the new table lacks a category,
    // and a missing row is to be reported afresh for each load.
    dic.clear();
    reported_.clear();
    loadedPath_.clear();
    const std::string path = ResourcePath(language);
    // A missing file is not reported inside ReadTable, as the report below covers it. After the
    // fallback currentLanguage keeps the requested value, so fonts follow that language while the
    // rows are English.
    if (path.empty() || !ReadTable(path, false)) {
        ErrorLog::Report({path.empty() ? "Text/" + std::to_string(language) : path, "",
                          "no text resource for this language; showing English"});
        ReadTable(ResourcePath(static_cast<int>(Language::English)), true);
    }
    // Raised last, when the rows and currentLanguage are in place, and also when neither table
    // could be read.
    UpdateTextFont.Raise();
}

bool TextManager::ReadTable(const std::string& path, bool reportMissing) {
    auto text = resources_.ReadText(path);
    if (!text) {
        if (reportMissing) ErrorLog::Report({path, "", "missing"});
        return false;
    }
    if (!ParseTable(*text, path, dic)) return false;
    loadedPath_ = path;
    return true;
}

bool TextManager::ParseTable(std::string_view text, const std::string& path,
                             std::map<std::string, std::vector<std::string>>& dic) {
    std::string why;
    auto j = eng::ParseJson(text, &why);
    if (j.is_discarded() || !j.is_object()) {
        ErrorLog::Report({path, "", j.is_discarded() ? why : "not a JSON object"});
        return false;
    }
    // Each category stands alone: a missing or malformed one is reported and stays out of `dic`,
    // while the rest still load. Keys outside kTypes are ignored.
    for (TextType type : kTypes) {
        const char* key = TypeKey(type);
        auto it = j.find(key);
        if (it == j.end()) {
            ErrorLog::Report({path, key, "missing"});
            continue;
        }
        if (!it->is_array()) {
            ErrorLog::Report({path, key, "is not an array of strings"});
            continue;
        }
        std::vector<std::string> rows;
        rows.reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& e = (*it)[i];
            if (e.is_string()) {
                rows.push_back(e.get<std::string>());
            } else {
                ErrorLog::Report({path, std::string(key) + "." + std::to_string(i), "is not a string"});
                // The empty row keeps the later indexes right: in ["A", 5, "C"], row 2 is still
                // "C".
                rows.emplace_back();
            }
        }
        dic[key] = std::move(rows);
    }
    return true;
}

// Value n replaces the first "{n}" only: "{0}/{1}" with "3" and "10" gives "3/10". A value without
// a place is added at the end after a space, so "Level" with "5" gives "Level 5"; an empty pattern
// gets no leading space.
std::string TextManager::Fill(std::string pattern, std::initializer_list<std::string> values) {
    std::size_t i = 0;
    for (const std::string& value : values) {
        const std::string place = "{" + std::to_string(i++) + "}";
        const auto at = pattern.find(place);
        if (at == std::string::npos)
            pattern += (pattern.empty() ? "" : " ") + value;
        else
            pattern.replace(at, place.size(), value);
    }
    return pattern;
}

std::string TextManager::Get(TextType type, int row) const {
    const char* key = TypeKey(type);
    auto it = dic.find(key);
    if (it != dic.end() && row >= 0 && static_cast<std::size_t>(row) < it->second.size())
        return it->second[row];
    // insert tells whether the pair is new, so a row asked for again and again is reported once
    // per load. The report names the table really loaded, which is the English one after a
    // fallback.
    if (reported_.insert({static_cast<int>(type), row}).second) {
        const std::string file = loadedPath_.empty() ? ResourcePath(currentLanguage) : loadedPath_;
        ErrorLog::Report({file, std::string(key) + "." + std::to_string(row),
                          it == dic.end() ? "category missing" : "row missing"});
    }
    return {};
}

int TextManager::RowCount(TextType type) const {
    auto it = dic.find(TypeKey(type));
    return it == dic.end() ? 0 : static_cast<int>(it->second.size());
}

// The same key names the category in the JSON file and in `dic`, so loading and lookup must both
// go through here.
const char* TextManager::TypeKey(TextType type) {
    switch (type) {
        case TextType::cat:
            return "cat";
        case TextType::upgrade:
            return "upgrade";
        case TextType::shop:
            return "shop";
        case TextType::tutorial:
            return "tutorial";
        case TextType::chapter:
            return "chapter";
        case TextType::other:
            return "other";
    }
    return "";
}

const char* TextManager::LanguageName(int language) {
    return language >= 0 && language < static_cast<int>(std::size(kNames)) ? kNames[language] : "";
}

const char* TextManager::LanguageLabel(int language) {
    return language >= 0 && language < static_cast<int>(std::size(kLabels)) ? kLabels[language] : "-";
}

std::string TextManager::ResourcePath(int language) {
    const char* name = LanguageName(language);
    // An unknown language has the name "", which gives an empty path; Show takes that as no
    // resource.
    return *name ? std::string("Text/") + name + ".json" : std::string();
}

Language TextManager::LanguageFromLocale(std::string_view locale) {
    // Normalise "zh-Hant-TW", "pt_BR.UTF-8", "sr@latin" into lower-case parts split on '_' or '-'.
    std::string s;
    for (char c : locale) {
        if (c == '.' || c == '@') break;
        // tolower is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char.
        s += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        std::size_t end = s.find('_', start);
        // For the last part `end` is npos; the count is then huge and substr stops at the end of
        // the string. "zh-Hant-TW" gives "zh", "hant", "tw".
        parts.push_back(s.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // There is at least one part, even for an empty locale, whose part "" matches no language and
    // ends as English.
    const std::string& lang = parts[0];
    if (lang == "fr") return Language::French;
    if (lang == "de") return Language::German;
    if (lang == "ja") return Language::Japanese;
    if (lang == "ko") return Language::Korean;
    if (lang == "pt") return Language::Portuguese;
    if (lang == "ru") return Language::Russian;
    if (lang == "es") return Language::Spanish;
    // Two passes, so that a script wins wherever it stands: "zh-Hant-CN" is Traditional despite
    // its region. With neither a known script nor a known region, as in plain "zh", the result is
    // the English below.
    if (lang == "zh") {
        // The script decides when given; otherwise the region names the usual script.
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "hans") return Language::ChineseSimplified;
            if (parts[i] == "hant") return Language::ChineseTraditional;
        }
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "cn" || parts[i] == "sg") return Language::ChineseSimplified;
            if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") return Language::ChineseTraditional;
        }
    }
    return Language::English;
}

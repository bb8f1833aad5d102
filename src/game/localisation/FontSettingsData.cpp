// Reading the font table and finding a label's preset in another family.
#include "game/localisation/FontSettingsData.h"

#include <nlohmann/json.hpp>

#include "engine/JsonText.h"
#include "engine/Log.h"
#include "game/core/ContentError.h"
#include "game/localisation/TextManager.h"

namespace {

// The position is the FontType value: FontByName casts the index back, so "SC" at index 2 becomes
// FontType::SC. A new family needs its name here in enum order and a higher bound in that loop.
constexpr const char* kFontNames[] = {"CookieRun", "JP", "SC", "TC"};
// Used in both directions, by StyleByName from name to style and by StyleMaterial::Name from style
// to name, so the order has to follow eng::TextStyle.
constexpr const char* kStyleNames[] = {"Plain", "Outline", "Shadow"};

std::optional<FontType> FontByName(const std::string& name) {
    for (int i = 0; i < 4; ++i)
        if (name == kFontNames[i]) return static_cast<FontType>(i);
    return std::nullopt;
}

std::optional<eng::TextStyle> StyleByName(const std::string& name) {
    for (int i = 0; i < 3; ++i)
        if (name == kStyleNames[i]) return static_cast<eng::TextStyle>(i);
    return std::nullopt;
}

// "None" is tested apart because LanguageName gives "" for -1 and the loop starts at 0. The other
// names are those of TextManager, so the font table and the text files spell a language alike.
std::optional<int> LanguageByName(const std::string& name) {
    if (name == "None") return -1;
    for (int i = 0; i <= static_cast<int>(Language::Indonesian); ++i)
        if (name == TextManager::LanguageName(i)) return i;
    return std::nullopt;
}

// A missing key, a value of another type and a `j` that is no object all give "", since find on a
// non-object returns end(). Callers therefore need only one check.
std::string StringOf(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string StyleMaterial::Name() const {
    const int s = static_cast<int>(style);
    // The range check keeps a style cast from a stray number from indexing past the names; it is
    // logged as "?".
    return family + " " + (s >= 0 && s < 3 ? kStyleNames[s] : "?");
}

FontSettingsData FontSettingsData::Parse(const std::string& text, const std::string& file) {
    FontSettingsData data;
    std::string why;
    auto j = eng::ParseJson(text, &why);
    if (j.is_discarded() || !j.is_object()) {
        ErrorLog::Report({file, "", j.is_discarded() ? why : "not a JSON object"});
        return data;
    }
    // Hands back a copy of the list, or an empty one after reporting, so a fault in one list
    // leaves its loop with nothing to do and the other list is still read.
    auto list = [&](const char* key) {
        auto it = j.find(key);
        if (it != j.end() && it->is_array()) return *it;
        ErrorLog::Report({file, key, "missing or not a list"});
        return nlohmann::json::array();
    };
    const auto languages = list("LanguageFontData");
    for (std::size_t i = 0; i < languages.size(); ++i) {
        auto language = LanguageByName(StringOf(languages[i], "Language"));
        auto font = FontByName(StringOf(languages[i], "TargetFont"));
        // These test whether a value is present, not its number: "None" (-1) and CookieRun (0)
        // both pass.
        if (!language || !font) {
            ErrorLog::Report({file, "LanguageFontData." + std::to_string(i), "needs a Language and a TargetFont"});
            continue;
        }
        data.LanguageFontData.push_back({*language, *font});
    }
    const auto sets = list("FontSetData");
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const std::string key = "FontSetData." + std::to_string(i);
        auto font = FontByName(StringOf(sets[i], "Font"));
        const std::string asset = StringOf(sets[i], "FontAsset");
        // An entry that is no object gets its own end(), so the single test below covers it along
        // with a missing key, and the iterator is dereferenced only after that test.
        auto materials = sets[i].is_object() ? sets[i].find("FontMaterial") : sets[i].end();
        if (!font || asset.empty() || materials == sets[i].end() || !materials->is_array()) {
            ErrorLog::Report({file, key, "needs a Font, a FontAsset and a FontMaterial list"});
            continue;
        }
        FontSet set{*font, asset, {}};
        for (const auto& m : *materials) {
            auto style = m.is_string() ? StyleByName(m.get<std::string>()) : std::nullopt;
            if (!style) {
                ErrorLog::Report({file, key + ".FontMaterial", "names a style other than Plain, Outline, Shadow"});
                // A skipped style leaves no gap: the presets after it move up one. Get pairs
                // families by position, so with "Plain", an unknown name and "Shadow", Shadow sits
                // at 1 instead of 2.
                continue;
            }
            // The preset carries its set's font asset as family, which is what lets Get compare it
            // whole with a label's family and style.
            set.FontMaterial.push_back({asset, *style});
        }
        data.FontSetData.push_back(std::move(set));
    }
    return data;
}

const LanguageFont* FontSettingsData::Record(int language) const {
    // With duplicate records the first one counts. The pointer refers into the vector and lasts
    // only until that list is changed.
    for (const auto& r : LanguageFontData)
        if (r.Language == language) return &r;
    return nullptr;
}

std::string FontSettingsData::FamilyOf(int language) const {
    const LanguageFont* record = Record(language);
    const FontSet* set = record ? Set(record->TargetFont) : nullptr;
    return set ? set->FontAsset : std::string();
}

const FontSet* FontSettingsData::Set(FontType font) const {
    for (const auto& s : FontSetData)
        if (s.Font == font) return &s;
    return nullptr;
}

bool FontSettingsData::IsSameFont(int language, int other) const {
    const LanguageFont* a = Record(language);
    const LanguageFont* b = Record(other);
    // Two languages without records do not count as the same font, even when `language` and
    // `other` are equal.
    return a && b && a->TargetFont == b->TargetFont;
}

std::optional<std::pair<std::string, StyleMaterial>> FontSettingsData::Get(int searchLanguage,
                                                                          const StyleMaterial& searchMaterial,
                                                                          int targetLanguage) const {
    const LanguageFont* from = Record(searchLanguage);
    const FontSet* searchSet = from ? Set(from->TargetFont) : nullptr;
    // -1 stands for not found, whether the language has no record, its family no set, or the set
    // no such preset. Family and style must both match. For example, Outline at position 1 of the
    // CookieRun set leads to whatever preset is at position 1 of the target family.
    int position = -1;
    if (searchSet) {
        for (std::size_t i = 0; i < searchSet->FontMaterial.size(); ++i) {
            if (searchSet->FontMaterial[i] == searchMaterial) {
                position = static_cast<int>(i);
                break;
            }
        }
    }
    if (position < 0) {
        eng::Log::Error("못찾 " + searchMaterial.Name());
        return std::nullopt;
    }
    const LanguageFont* to = Record(targetLanguage);
    const FontSet* targetSet = to ? Set(to->TargetFont) : nullptr;
    // `position` is not negative here, so the cast compares safely with the size. This way out
    // logs nothing, unlike the failed search above.
    if (!targetSet || position >= static_cast<int>(targetSet->FontMaterial.size())) return std::nullopt;
    return std::make_pair(targetSet->FontAsset, targetSet->FontMaterial[position]);
}

// The font families of the languages and their style presets (the shared font table).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Visuals.h"

// The font families: the default one of the Latin, Korean and Cyrillic labels, and the Japanese,
// Simplified Chinese and Traditional Chinese ones.
enum class FontType : int { CookieRun = 0, JP = 1, SC = 2, TC = 3 };

// One style preset of a family: a label drawn in the family's font with this style.
struct StyleMaterial {
    std::string family;  // the family's font asset, as labels name it
    eng::TextStyle style = eng::TextStyle::Plain;

    // "CookieRun Outline": how the log names a preset.
    std::string Name() const;
    bool operator==(const StyleMaterial&) const = default;
};

// Which family a language's labels use.
struct LanguageFont {
    int Language = -1;  // a Language value; -1 (None) names the family the labels are authored in
    FontType TargetFont = FontType::CookieRun;
};

// One family: its font and its presets, listed in the same order in every family.
struct FontSet {
    FontType Font = FontType::CookieRun;
    std::string FontAsset;
    std::vector<StyleMaterial> FontMaterial;
};

class FontSettingsData {
  public:
    static constexpr const char* kResourcePath = "Font/FontSettings.json";

    std::vector<LanguageFont> LanguageFontData;
    std::vector<FontSet> FontSetData;

    // Reads the table from its JSON text; a malformed record is a content error of `file` (logged)
    // and is left out.
    static FontSettingsData Parse(const std::string& text, const std::string& file);

    // Whether both languages map to the same family (false when either has no record).
    bool IsSameFont(int language, int other) const;
    // The font asset of a language's family ("JP"), as labels name it; "" when the language has no
    // record or its family no set.
    std::string FamilyOf(int language) const;
    // The font and preset for `targetLanguage` at the position `searchMaterial` has among the presets
    // of `searchLanguage`'s family. Without such a preset logs the error "못찾 " + its name and
    // gives nothing; a target language without a family, or a family without that position, also
    // gives nothing.
    std::optional<std::pair<std::string, StyleMaterial>> Get(int searchLanguage, const StyleMaterial& searchMaterial,
                                                            int targetLanguage) const;

  private:
    const LanguageFont* Record(int language) const;
    const FontSet* Set(FontType font) const;
};

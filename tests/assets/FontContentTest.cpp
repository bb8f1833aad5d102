// Content tests of the subset fonts: every text-table string can be drawn in its language's
// family, and every family draws what the game prints itself.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "AssetPaths.h"

namespace {

using nlohmann::json;

// UTF-8 to code points; a malformed sequence is reported as U+FFFD so the test names it.
std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string Hex(char32_t c) {
  char b[16];
  std::snprintf(b, sizeof b, "U+%04X", static_cast<unsigned>(c));
  return b;
}

class FontContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TTF_Init();
    families_ = json::parse(assets_test::ReadFile(assets_test::ToolsDir() / "font_families.json"));
    for (const auto& [name, _] : families_["families"].items()) {
      const auto path = assets_test::BuiltAssets() / "fonts" / (name + ".otf");
      fonts_[name] = TTF_OpenFont(path.string().c_str(), 24);
    }
  }
  static void TearDownTestSuite() {
    for (auto& [_, f] : fonts_)
      if (f) TTF_CloseFont(f);
    fonts_.clear();
    TTF_Quit();
  }
  static bool Has(const std::string& family, char32_t c) {
    return fonts_.at(family) && TTF_GlyphIsProvided32(fonts_.at(family), static_cast<Uint32>(c));
  }

  static json families_;
  static std::map<std::string, TTF_Font*> fonts_;
};
json FontContent::families_;
std::map<std::string, TTF_Font*> FontContent::fonts_;

TEST_F(FontContent, EveryFamilyIsBuilt) {
  ASSERT_EQ(fonts_.size(), 4u);
  for (const char* f : {"CookieRun", "JP", "SC", "TC"}) {
    ASSERT_TRUE(fonts_.count(f)) << f;
    EXPECT_NE(fonts_[f], nullptr) << f << ".otf does not open";
  }
}

TEST_F(FontContent, EveryTextTableStringHasItsGlyphs) {
  int tables = 0;
  for (const auto& [language, family] : families_["languages"].items()) {
    const auto path = assets_test::SourceAssets() / "Text" / (language + ".json");
    if (!std::filesystem::exists(path)) {
      ADD_FAILURE() << language << " has a font family but no text table at " << path;
      continue;
    }
    ++tables;
    const json table = json::parse(assets_test::ReadFile(path), nullptr, false);
    ASSERT_FALSE(table.is_discarded()) << path;
    const std::string fam = family.get<std::string>();
    ASSERT_NE(fonts_[fam], nullptr) << fam;
    for (const auto& [category, rows] : table.items()) {
      if (!rows.is_array()) {
        ADD_FAILURE() << language << " \"" << category << "\" is not a list of strings";
        continue;
      }
      for (std::size_t row = 0; row < rows.size(); ++row) {
        if (!rows[row].is_string()) continue;
        for (char32_t c : Decode(rows[row].get<std::string>())) {
          if (c == '\n' || c == '\r' || c == '\t') continue;
          EXPECT_TRUE(Has(fam, c)) << language << " \"" << category << "\" row " << row << ": "
                                   << Hex(c) << " is missing from " << fam;
        }
      }
    }
  }
  EXPECT_EQ(tables, 10) << "the ten languages' tables under " << assets_test::SourceAssets() / "Text";
}

TEST_F(FontContent, EveryFamilyDrawsWhatTheGamePrintsItself) {
  // Numbers, their suffix letters and signs, and the language names of the settings list, which
  // are shown in whatever family is current.
  const std::string own = "0123456789+-.%×:/ABCDEFGHIJKLMNOPQRSTUVWXYZLV";
  const std::vector<std::string> labels = {"English", "한국어", "日本語", "简体中文", "繁體中文",
                                           "Français", "Deutsch", "Português", "Русский", "Español"};
  for (const auto& [family, font] : fonts_) {
    ASSERT_NE(font, nullptr) << family;
    for (char32_t c : Decode(own)) EXPECT_TRUE(Has(family, c)) << family << " lacks " << Hex(c);
    for (const auto& l : labels)
      for (char32_t c : Decode(l)) EXPECT_TRUE(Has(family, c)) << family << " lacks " << Hex(c) << " of " << l;
  }
}

TEST_F(FontContent, TheBuildCutsTheFamiliesTheGameSwitchesTo) {
  // The asset build subsets each family for its languages' tables; the game's font table must send
  // each language to that same family, or its labels would miss glyphs.
  const json game = json::parse(assets_test::ReadFile(assets_test::SourceAssets() / "Font" / "FontSettings.json"));
  std::map<std::string, std::string> gameFamily;
  for (const auto& r : game["LanguageFontData"]) gameFamily[r["Language"]] = r["TargetFont"];
  for (const auto& [language, family] : families_["languages"].items())
    EXPECT_EQ(gameFamily[language], family.get<std::string>()) << language;
  EXPECT_EQ(gameFamily["None"], "CookieRun");
}

TEST_F(FontContent, FamiliesAreCutDown) {
  // The collection draws every CJK character; a subset that still holds one no table uses
  // was not cut, and the game would carry megabytes it never draws.
  for (const auto& [family, font] : fonts_) {
    ASSERT_NE(font, nullptr) << family;
    EXPECT_FALSE(Has(family, U'\u9F98')) << family << " was not subset";
    EXPECT_LT(std::filesystem::file_size(assets_test::BuiltAssets() / "fonts" / (family + ".otf")),
              3u * 1024 * 1024);
  }
}

}  // namespace

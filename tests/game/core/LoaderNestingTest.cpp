// Every loader of a file the game reads refuses JSON nested past 64 levels with that reason, instead of
// walking it recursively (a stack overflow at 100,000 levels).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/JsonText.h"
#include "game/core/CoreTestSupport.h"
#include "game/core/SaveFile.h"
#include "game/core/SceneSettings.h"
#include "game/localisation/FontSettingsData.h"
#include "game/localisation/TextManager.h"
#include "game/stages/MapData.h"

namespace {

std::string Nested(int depth) {
    return "{\"a\":" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
}

struct Loader {
    const char* name;
    // Loads `text`; returns the reasons it gave (the error lines are collected as well).
    std::function<std::string(const std::string& text)> load;
};

TEST(LoaderNesting, EveryLoaderRefusesDeepNestingWithTheReason) {
    const std::vector<Loader> loaders = {
        {"save", [](const std::string& t) {
             std::string why;
             EXPECT_FALSE(SaveFile::FromJson(t, &why));
             return why;
         }},
        {"map", [](const std::string& t) { return ParseMapData(t, "Map/0.json").error; }},
        {"scene settings",
         [](const std::string& t) {
             std::vector<ContentError> errors;
             SceneSettings::FromText(t, "Scene/InGame.json", errors);
             return errors.empty() ? std::string() : errors[0].problem;
         }},
        {"text table",
         [](const std::string& t) {
             std::map<std::string, std::vector<std::string>> dic;
             EXPECT_FALSE(TextManager::ParseTable(t, "Text/English.json", dic));
             return std::string();
         }},
        {"font settings", [](const std::string& t) {
             FontSettingsData::Parse(t, "Font/Fonts.json");
             return std::string();
         }},
    };
    for (const auto& l : loaders) {
        coretest::ErrorLines errors;
        const std::string why = l.load(Nested(100'000));
        const bool said = why.find("nested deeper than 64 levels") != std::string::npos ||
                          errors.Contains("nested deeper than 64 levels");
        EXPECT_TRUE(said) << l.name << ": " << why;
    }
    // At the limit the nesting itself is no fault (the loaders may still refuse the content).
    EXPECT_TRUE(eng::JsonNestingWithin(Nested(eng::kMaxJsonDepth - 1)));
}

}  // namespace

// The scene settings of the main scene, read once at start-up from assets/Scene/InGame.json.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ContentError.h"

// A colour with channels 0..1; written in the settings file as "#RRGGBB" or "#RRGGBBAA".
struct SettingColor {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const SettingColor&, const SettingColor&) = default;
};

class SceneSettings {
  public:
    static constexpr const char* kResourcePath = "Scene/InGame.json";

    // Starting amounts of a first run.
    int star = 0;
    int diamond = 0;
    // Growth of hit points per stage: numerator and denominator for normal enemies, then for the boss.
    std::vector<int> hpIncrease = {1, 1, 1, 1};
    // Boss stages that end a chapter.
    std::vector<int> chapterFirstStages;
    // The stage whose arrival offers the rebirth.
    int lastStage = 0;
    std::vector<SettingColor> typeColors = std::vector<SettingColor>(7);  // by element 0..6
    std::vector<SettingColor> rarityColors = std::vector<SettingColor>(4);
    SettingColor greyColor;
    // Ease kinds of the money and merge tweens, by the engine's ease names.
    std::string plusCashEase = "Linear";
    std::string CashEase = "Linear";
    std::string unionEase = "Linear";
    std::string unionScaleEase = "Linear";
    std::string flyEase = "Linear";
    std::string flyEase2 = "Linear";

    // Parses the settings text. Every missing or malformed key is appended to `errors` and logged, and
    // its member keeps the neutral value above, so the game still starts.
    static SceneSettings FromText(std::string_view text, const std::string& file,
                                  std::vector<ContentError>& errors);
    // Reads and parses a settings file; a missing file is one content error naming the file.
    static SceneSettings Load(const std::filesystem::path& file, std::vector<ContentError>& errors);

    // Later keys without a member of their own: the value under `key` ("a.b" looks into nested
    // objects). A missing key or a value of another type is a content error (logged) and gives nullopt.
    // T is one of: int, float, bool, std::string, SettingColor, and std::vector of each.
    template <class T>
    std::optional<T> Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    // The raw JSON under `key`, for tables that their own code parses (null when missing).
    const nlohmann::ordered_json* Find(std::string_view key) const;

    const std::string& File() const { return file_; }

  private:
    std::shared_ptr<const nlohmann::ordered_json> json_;  // shared: copies of the settings stay cheap
    std::string file_;
};

// Decoding a save file for --dump-save.
#include "app/DumpSave.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/JsonText.h"
#include "game/core/Base64.h"
#include "game/core/SaveFile.h"

std::optional<std::string> DumpSave(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "no save file at " + file.string();
        return std::nullopt;
    }
    std::string text;
    if (!SaveFile::ReadText(file, text)) {
        why = "cannot read " + file.string();
        return std::nullopt;
    }
    // The game's own reader decides whether the file is a record; the dump shows the file's JSON as
    // it stands (before the loader pads or repairs anything).
    std::string problem;
    if (!SaveFile::Decode(text, &problem)) {
        why = file.string() + ": " + (problem.empty() ? "not a readable save" : problem);
        return std::nullopt;
    }
    auto bytes = Base64::Decode(text);
    auto json = eng::ParseJson<nlohmann::ordered_json>(*bytes);
    if (json.is_discarded()) {
        why = file.string() + ": not JSON";
        return std::nullopt;
    }
    return json.dump(2);
}

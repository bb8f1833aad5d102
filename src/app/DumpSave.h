// --dump-save: the decoded JSON of a save file, pretty-printed, or the reason it cannot be read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The save's JSON, pretty-printed in its own member order, when the file reads as a record the game
// would load; otherwise nullopt with a one-line reason in `why`.
std::optional<std::string> DumpSave(const std::filesystem::path& file, std::string& why);
